/*
 * Carries the white balance estimate through its core states, spread over as many frames as the
 * cycle allows. For a frame, `algo_core_process` counts it, picks the path, plans with the help of
 * the two detectors, runs the share of stages that is due and then settles the counters. The
 * estimate's progress lives in `core_state`, with HDR white balance keeping a stage of its own
 * beside it. Both go back to INPUT together through `restart_estimate`.
 */
#include "core/scheduler/scheduler.h"

#include <algorithm>

#include "core/manual/manual_wb.h"
#include "core/scheduler/detectors.h"
#include "core/scheduler/rates.h"
#include "core/scheduler/scene_change.h"
#include "debug/debug_control.h"
#include "hdrwb/hdrwb.h"
#include "runtime/locks.h"

namespace awb {
namespace {

/// What a frame is to do, besides following `SchedulerState::cycle`.
struct FramePlan {
    bool start_anew = false; ///< drop the estimate under way and run a whole one
    bool idle = false;       ///< pass the stages that are due without running them
};

void log_cycle(const awb_inst_t& inst, const awb_main_input_t& in, LatencyVerdict verdict)
{
    const SchedulerState& state = inst.scheduler;
    const awb_misc_Param& misc = inst.tuning.misc;
    AWB_LOG(inst.log,
            "[%d][%s]CoreStat:%d ProcCount:%d doMulti:%d oneshot:%d algofps:%d maxfps:%d exp:%d CacheEn:%d-> "
            "ProcCycle:%d (dynamicEn:%d dynamicCycle:%d) (convCtrlEn:%d convCtrlAutoEn:%d convCtrlRate:%d) "
            "(fpsCtrlEn:%d fpsCtrlTarget:%d) LatencyEn:%d quickshot:%d idle:%d",
            inst.sensor_index, "get_awb_proc_cycle", state.core_state, state.proc_count,
            inst.switches.multi_frame_disable != 1, in.speed_mode == AWB_SPEED_MODE_ONE_SHOT, inst.common.algo_rate,
            in.frame_rate, in.exposure_us, state.cache.enable.get(), state.cycle, in.dynamic_cycle_enable,
            in.dynamic_cycle, misc.conv_ctrl_enable, misc.conv_ctrl_auto, misc.conv_ctrl_rate, misc.fps_ctrl_enable,
            misc.fps_ctrl_target, state.latency.enable.get(), verdict == LatencyVerdict::kQuickShot,
            verdict == LatencyVerdict::kIdle);
}

/// Sets the frame's cycle.
LatencyVerdict get_awb_proc_cycle(awb_inst_t& inst, const awb_main_input_t& in)
{
    SchedulerState& state = inst.scheduler;
    state.normal_cycle = normal_cycle(inst, in);
    state.cycle = limit_cycle(state.normal_cycle, in);
    // The latency detector has to see the cycle before the cache detector stretches it, as it
    // judges how slow the normal cycle is. The cache detector's answer then replaces the cycle
    // without being limited again here.
    const LatencyVerdict verdict =
        state.latency.enable == 1 ? run_latency_detector(inst, in, state.cycle) : LatencyVerdict::kCarryOn;
    if (state.cache.enable == 1)
        state.cycle = run_cache_detector(inst, in, state.cycle);
    log_cycle(inst, in, verdict);
    return verdict;
}

/// A whole estimate answers every change that waits for a quick shot.
void drop_detections(awb_inst_t& inst)
{
    LatencyDetector& detector = inst.scheduler.latency;
    if (detector.enable != 1)
        return;
    AWB_LOG(detail_log(inst, inst.switches.latency_log_level),
            "[%d][LDet] Reset latency detected:%d due to proc_cycle change or quickshot", inst.sensor_index,
            detector.detections);
    detector.detections = 0;
}

FramePlan plan_frame(awb_inst_t& inst, const awb_main_input_t& in)
{
    const LatencyVerdict verdict = get_awb_proc_cycle(inst, in);
    // A new cycle splits the stages differently, so the estimate under way is dropped, and this
    // outranks the detector's verdict, even to idle. A one-shot frame whose cycle has not changed
    // needs no `start_anew`: its cycle is 1, which `run_stages` treats as a whole estimate anyway.
    const bool cycle_changed = inst.scheduler.cycle != inst.scheduler.previous_cycle;
    if (cycle_changed || in.speed_mode == AWB_SPEED_MODE_ONE_SHOT) {
        drop_detections(inst);
        return {.start_anew = cycle_changed};
    }
    return {.start_anew = verdict == LatencyVerdict::kQuickShot, .idle = verdict == LatencyVerdict::kIdle};
}

/// The paths pass through the core states differently, so one cannot take over another's estimate.
void follow_path(awb_inst_t& inst)
{
    const EstimatePath path = inst.host.mono == 1                ? EstimatePath::kMono
                              : is_automatic(inst.host.awb_mode) ? EstimatePath::kAutomatic
                                                                 : EstimatePath::kManual;
    // Comes before planning, so the cache detector already counts this frame as the start of an
    // estimate.
    if (path != inst.scheduler.path)
        restart_estimate(inst);
    inst.scheduler.path = path;
}

awb_result_t stage_step(awb_inst_t& inst, const awb_main_input_t& in, bool idle)
{
    SchedulerState& state = inst.scheduler;
    // `stages_run` gathers one bit for each core state passed under the same magic number: states
    // 1 and 2 leave binary 110. A new number starts an empty set.
    if (state.stages_request != in.magic_number)
        state.stages_run = 0;
    state.stages_request = in.magic_number;
    // Must come before the stage runs, because the stage moves `core_state` on. Idle stages are
    // marked as well.
    state.stages_run |= 1u << state.core_state;

    if (!idle)
        return inst.generation->core_stage_run(inst, in);
    // The hook is optional for a generation, hence the test.
    if (inst.generation->reset_stage_data)
        inst.generation->reset_stage_data(inst);
    state.core_state = next_stage(state.core_state);
    return AWB_OK;
}

// The counterpart of `stage_step` for HDR white balance. It moves `hdr.stage` and leaves the main
// core state and the stage bits alone.
awb_result_t hdr_step(awb_inst_t& inst, hdrwb_handle_t& hdr, const awb_main_input_t& in, bool idle)
{
    if (!idle)
        return hdrwb_algo(inst, in);
    hdrwb_reset_stage_stat(hdr);
    hdr.stage = next_stage(hdr.stage);
    return AWB_OK;
}

/// Whether a frame of this cycle has done its share when the estimate has come to `state`.
bool ends_share(int32_t cycle, CoreState state)
{
    // Judged after a stage has moved the state on. A cycle of 2 stops at PB_STAT and then at DONE;
    // a cycle of 3 runs up to PB_STAT and from there takes one stage a frame; from 4 on, each
    // frame runs a single stage.
    switch (cycle) {
    case 1:
        return state == AWB_CORE_STATE_DONE;
    case 2:
        return state == AWB_CORE_STATE_PB_STAT || state == AWB_CORE_STATE_DONE;
    case 3:
        return state >= AWB_CORE_STATE_PB_STAT;
    default:
        return true;
    }
}

/// Runs one frame's share of the stages. `step` moves `state` on.
template <typename Step>
awb_result_t run_share(int32_t cycle, const CoreState& state, Step step)
{
    // `state` is a reference, so the loop sees what `step` has written. A step that succeeds must
    // advance it, or a cycle of 1 would loop forever. When the state is already DONE nothing runs,
    // which is how the spare frames of a long cycle pass.
    while (state != AWB_CORE_STATE_DONE) {
        if (const awb_result_t result = step(); is_failure(result))
            return result;
        if (ends_share(cycle, state))
            break;
    }
    return AWB_OK;
}

constexpr int32_t kWholeEstimate = 1;
// Stands in for a cycle in `ends_share`, and has to be above 3 to reach the default case there.
constexpr int32_t kOneStage = AWB_CORE_STATE_DONE;

/// The frame's share of the estimate, and then that of `hdr` unless it is null.
awb_result_t run_shares(awb_inst_t& inst, hdrwb_handle_t* hdr, const awb_main_input_t& in, int32_t cycle, bool idle)
{
    // HDR white balance follows the main share within the frame and is skipped when that share
    // fails.
    const awb_result_t result = run_share(cycle, inst.scheduler.core_state, [&] { return stage_step(inst, in, idle); });
    if (is_failure(result) || !hdr)
        return result;
    return run_share(cycle, hdr->stage, [&] { return hdr_step(inst, *hdr, in, idle); });
}

awb_result_t run_automatic(awb_inst_t& inst, const awb_main_input_t& in, const FramePlan& plan)
{
    const int32_t cycle = inst.scheduler.cycle;
    // HDR white balance has no result in the other automatic mode, so a whole estimate there goes without it.
    hdrwb_handle_t* hdr_of_whole = inst.host.awb_mode == AWB_MODE_AUTO ? running_hdr(inst) : nullptr;
    // The outer loop repeats until the main estimate is DONE, and each turn runs one main stage
    // followed by one HDR stage. The two therefore advance in step here, whereas a cycle of 1
    // below finishes the main estimate before HDR begins.
    if (plan.start_anew) {
        return run_share(kWholeEstimate, inst.scheduler.core_state,
                         [&] { return run_shares(inst, hdr_of_whole, in, kOneStage, false); });
    }
    return run_shares(inst, cycle == kWholeEstimate ? hdr_of_whole : running_hdr(inst), in, cycle, plan.idle);
}

awb_result_t run_manual(awb_inst_t& inst, const awb_main_input_t& in, const FramePlan& plan)
{
    // The manual path does not look at `plan.idle`, so its stages run even on a frame that the
    // latency detector wants to skip.
    const bool whole = plan.start_anew || inst.scheduler.cycle == kWholeEstimate;
    return run_share(whole ? kWholeEstimate : kOneStage, inst.scheduler.core_state,
                     [&] { return manual_stage_run(inst, in); });
}

awb_result_t refuse_frame(const awb_inst_t& inst, int line, awb_result_t result, const char* name)
{
    AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %d:, %s", "algo_core_process", line, name);
    return result;
}

awb_result_t run_stages(awb_inst_t& inst, const awb_main_input_t& in, const FramePlan& plan)
{
    // Mono passes through the states one a frame as idle steps, so no algorithm stage runs. It
    // returns ahead of the checks for the mode and the working buffer.
    if (inst.scheduler.path == EstimatePath::kMono)
        return run_shares(inst, running_hdr(inst), in, kOneStage, true);

    // A whole estimate must begin at INPUT, or `run_share` would do just the stages that were left
    // over.
    if (plan.start_anew || inst.scheduler.cycle == kWholeEstimate)
        restart_estimate(inst);
    if (inst.host.awb_mode == AWB_MODE_OFF)
        return refuse_frame(inst, __LINE__, E_LIBAWB_DISABLE, "E_LIBAWB_DISABLE");
    if (!inst.working_buf.blocks)
        return refuse_frame(inst, __LINE__, E_LIBAWB_NULL_POINTER, "E_LIBAWB_NULL_POINTER");
    return inst.scheduler.path == EstimatePath::kAutomatic ? run_automatic(inst, in, plan) : run_manual(inst, in, plan);
}

void finish_frame(awb_algo_handle_t& slot, const awb_main_input_t& in, const FramePlan& plan)
{
    SchedulerState& state = slot.instance->scheduler;
    // A whole estimate from an ordinary cycle of 1 does not restart the quick shot distance; a
    // fresh start or a one-shot frame does.
    if (plan.start_anew || in.speed_mode == AWB_SPEED_MODE_ONE_SHOT)
        state.quickshot_entry_cnt = 0;
    // Being DONE is not enough: with a cycle of 10, an estimate that completes early waits until
    // the tenth frame before it is reported and the next one starts. A fresh start reports at
    // once, whatever the count.
    if (plan.start_anew || (state.core_state == AWB_CORE_STATE_DONE && state.proc_count >= state.cycle)) {
        slot.state = AWB_ALGO_STATE_PROCESSED;
        restart_estimate(*slot.instance);
        state.proc_count = 0;
    }
    state.previous_cycle = state.cycle;
    // `stage_step` records the magic number, so a mismatch means that it did not run for this
    // frame.
    if (state.stages_request != in.magic_number)
        state.stages_run = SchedulerState::kNoStage;
    // The flag counts for one frame: the cache detector has had its chance to read it during
    // planning.
    state.cache.cct_changed = false;
}

} // namespace

awb_result_t algo_core_process(awb_algo_handle_t& slot, const awb_main_input_t& in)
{
    awb_inst_t& inst = *slot.instance;
    slot.state = AWB_ALGO_STATE_PROCESSING;
    // Both counters include the current frame before anything reads them, as the tests in
    // `finish_frame` and the latency detector expect.
    count_frame(inst.scheduler.proc_count);
    count_frame(inst.scheduler.quickshot_entry_cnt);

    follow_path(inst);
    const FramePlan plan = plan_frame(inst, in);
    const awb_result_t result = run_stages(inst, in, plan);
    awb_debug_control_poll(inst.sensor_index);
    // Also runs when a stage has failed, so the counters and the previous cycle stay in line with
    // the frames. The failure is still returned.
    finish_frame(slot, in, plan);
    return result;
}

// Leaves `proc_count` alone, so a caller that begins a new cycle has to clear it itself.
void restart_estimate(awb_inst_t& inst)
{
    inst.scheduler.core_state = AWB_CORE_STATE_INPUT;
    if (inst.modules.hdrwb)
        inst.modules.hdrwb->stage = AWB_CORE_STATE_INPUT;
}

void post_frame_sums(awb_inst_t& inst, const awb_frame_sums_t& sums)
{
    // Shares the mutex with `sample_scene`, so a detector does not read half-written sums. A
    // disabled detector keeps its old ones.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    if (inst.scheduler.cache.enable == 1)
        inst.scheduler.cache.sums = sums;
    if (inst.scheduler.latency.enable == 1)
        inst.scheduler.latency.sums = sums;
}

// Clearing `startup_frames` keeps the latency detector from comparing the first new frame with one
// from before the reset. Zero sums fail the range check in `sample_scene`, so they yield no
// signature.
void reset_scheduler(awb_inst_t& inst)
{
    restart_estimate(inst);
    inst.scheduler.proc_count = 0;
    inst.scheduler.latency.detections = 0;
    inst.scheduler.latency.startup_frames = 0;
    // Sums that say nothing also make the cache detector start over.
    post_frame_sums(inst, {});
}

} // namespace awb
