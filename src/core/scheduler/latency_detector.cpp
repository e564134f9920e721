/*
 * Watches for a sudden change of scene while the processing cycle is long, and tells the scheduler
 * to carry on, to idle or to run a whole estimate at once. A change is noted as a bit in
 * `detections`, numbered by the core state in which it was found, and waits there until enough
 * frames have passed since the last quick shot. That distance comes from `quickshot_entry_cnt`,
 * which the scheduler counts up before this code runs. The scheduler also clears the bits when
 * another whole estimate makes them pointless.
 */
#include <bit>

#include "core/scheduler/detectors.h"
#include "core/scheduler/rates.h"
#include "core/scheduler/scene_change.h"

namespace awb {
namespace {

/// A shorter cycle answers soon enough by itself.
constexpr int32_t kShortestWatchedCycle = 8;

Logger detail_log(const awb_inst_t& inst)
{
    return detail_log(inst, inst.switches.latency_log_level);
}

// Stricter than the cache detector, for which one value at its threshold is enough: here the
// level, at least one colour ratio and the total must all exceed theirs. A change of brightness
// alone is therefore not sudden.
bool is_sudden(const SceneChange& change, const awb_change_thresholds_t& thresholds)
{
    return change.green > thresholds.green && (change.red > thresholds.color || change.blue > thresholds.color) &&
           change.total() > thresholds.total;
}

void look_for_change(awb_inst_t& inst, const SceneSample& sample, const SceneChange& change, int32_t limited_cycle)
{
    LatencyDetector& detector = inst.scheduler.latency;
    const awb_change_thresholds_t& thresholds = inst.tuning.misc.latency_thresholds;
    detector.change = change;
    if (!is_sudden(change, thresholds))
        return;

    // Bits gather over several frames: changes found in states 1 and 3 leave binary 1010.
    // `cool_down` reads the earliest and the latest state back from them.
    detector.detections |= 1u << inst.scheduler.core_state;
    detector.detected_change = change;
    detector.limited_cycle = limited_cycle;
    AWB_LOG(detail_log(inst),
            "[%d][LDet] CoreStat:%d, Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d), Ratio(%d, %d, %d), "
            "THD(%d, %d, %d) ----> Huge Scene change detected w/limited_cycle(%d)",
            inst.sensor_index, inst.scheduler.core_state, AWB_SCENE_LOG_ARGS(sample, detector.previous), change.green,
            change.red, change.blue, thresholds.green, thresholds.color, thresholds.total, limited_cycle);
}

/// For a change that must wait another `remaining` frames for its quick shot.
LatencyVerdict cool_down(const awb_inst_t& inst, int32_t remaining)
{
    const Logger log = detail_log(inst);
    const uint32_t detections = inst.scheduler.latency.detections;
    // Needs at least one bit set, which `answer_detections` has checked. For binary 110 the width
    // is 3, so the last state is 2, and the one trailing zero makes the first state 1.
    const int32_t last_state = static_cast<int32_t>(std::bit_width(detections)) - 1;
    const int32_t first_state = std::countr_zero(detections);
    AWB_LOG(log, "[%d][LDet] detection bit position [H/L]: [%d / %d]  ", inst.sensor_index, last_state, first_state);

    // Counts the stages from the first detection to the end of the estimate. With 3 stages left
    // and 2 frames to wait, the quick shot would come before the estimate completes, so the frames
    // idle; with 3 frames to wait, the estimate can still finish and carries on.
    const int32_t stages_left = static_cast<int32_t>(AWB_CORE_STATE_DONE) - first_state;
    if (remaining < stages_left) {
        AWB_LOG(log, "[%d][LDet] Idle for %d frames", inst.sensor_index, remaining);
        return LatencyVerdict::kIdle;
    }
    if (first_state == 0)
        AWB_LOG(log, "[%d][LDet] skip_oneshot:%d", inst.sensor_index, last_state == 0);
    return LatencyVerdict::kCarryOn;
}

/// Quick shots lie at least `limited_cycle` frames apart.
LatencyVerdict answer_detections(awb_inst_t& inst, int32_t limited_cycle)
{
    LatencyDetector& detector = inst.scheduler.latency;
    // The counter already includes this frame and went back to 0 at the end of the last quick
    // shot. With a `limited_cycle` of 10, the tenth frame after that shot leaves 0 and may fire.
    const int32_t remaining = limited_cycle - inst.scheduler.quickshot_entry_cnt;
    AWB_LOG(detail_log(inst), "[%d][LDet] remain cool down frames: %d   detStat: 0x%x", inst.sensor_index, remaining,
            detector.detections);
    if (detector.detections == 0)
        return LatencyVerdict::kCarryOn;
    // A change found in this same frame is already among the bits, so it can be answered without
    // delay once the wait is over.
    if (remaining >= 1)
        return cool_down(inst, remaining);

    // Cleared so that one change does not set off a second quick shot.
    detector.detections = 0;
    AWB_LOG(detail_log(inst), "[%d][LDet] CoreStat:%d  condition ready to trigger quick shot", inst.sensor_index,
            inst.scheduler.core_state);
    return LatencyVerdict::kQuickShot;
}

/// `green` is this frame's change of level, also on a start-up frame, which has nothing to compare it with.
void log_sample(const awb_inst_t& inst, const SceneSample& sample, int32_t green, int32_t limited_cycle,
                LatencyVerdict verdict)
{
    const SchedulerState& scheduler = inst.scheduler;
    AWB_LOG(
        detail_log(inst),
        "[%d][LDet] CoreStat:%d  startup_frm_cnt:%d  quickshot_entry_cnt:%d  limited_cycle:%d  quickshot_trigger:%d",
        inst.sensor_index, scheduler.core_state, scheduler.latency.startup_frames, scheduler.quickshot_entry_cnt,
        limited_cycle, verdict == LatencyVerdict::kQuickShot);
    AWB_LOG(detail_log(inst), "[%d][LDet] CoreStat:%d, Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d), G-Ratio(%d)",
            inst.sensor_index, scheduler.core_state, AWB_SCENE_LOG_ARGS(sample, scheduler.latency.previous), green);
}

LatencyVerdict watch_scene(awb_inst_t& inst, int32_t limited_cycle)
{
    LatencyDetector& detector = inst.scheduler.latency;
    const SceneSample sample = sample_scene(inst, detector);
    LatencyVerdict verdict = LatencyVerdict::kCarryOn;
    // A frame without a signature leaves `previous` and the waiting detections as they are, so the
    // next usable frame is compared across the gap and answers them.
    if (sample.signature) {
        const SceneChange change = scene_change(detector.previous, *sample.signature);
        // On the first frame after a reset `previous` does not belong to the running scene, so the
        // frame is stored and logged without being judged.
        if (detector.startup_frames >= 1) {
            look_for_change(inst, sample, change, limited_cycle);
            verdict = answer_detections(inst, limited_cycle);
        }
        log_sample(inst, sample, change.green, limited_cycle, verdict);
        detector.previous = *sample.signature;
    }
    count_frame(detector.startup_frames);
    return verdict;
}

} // namespace

// Expects the cycle before the cache detector has lengthened it. A `latency_rate` of 0 turns the
// detector off. `hit` is cleared ahead of the early returns, so it does not keep the answer of an
// earlier frame.
LatencyVerdict run_latency_detector(awb_inst_t& inst, const awb_main_input_t& in, int32_t cycle)
{
    LatencyDetector& detector = inst.scheduler.latency;
    detector.hit = false;
    if (inst.tuning.misc.latency_rate == 0)
        return LatencyVerdict::kCarryOn;

    const float target_fps = to_fps(inst.tuning.misc.latency_rate);
    const int32_t limited_cycle = limit_cycle(get_awb_proc_cycle_by_exposure(inst.log, in, target_fps), in);
    AWB_LOG(detail_log(inst), "[%d][LDet] Limited (fps, cycle): (%f, %d), ISP_FPS(max, curr): (%f, %f) ",
            inst.sensor_index, target_fps, limited_cycle, to_fps(in.frame_rate), isp_rate(in));
    // One-shot frames have a cycle of 1 and leave below without refreshing `previous`. Starting up
    // again keeps the next watched frame from being compared with sums from before them.
    if (in.speed_mode == AWB_SPEED_MODE_ONE_SHOT)
        detector.startup_frames = 0;
    // A cycle no longer than the limited one already answers as fast as quick shots could. With a
    // limited cycle of 10, a cycle of 10 is not watched and one of 11 is.
    if (cycle <= limited_cycle || cycle < kShortestWatchedCycle)
        return LatencyVerdict::kCarryOn;

    const LatencyVerdict verdict =
        inst.window.window_count() >= 1 ? watch_scene(inst, limited_cycle) : LatencyVerdict::kCarryOn;
    detector.hit = verdict == LatencyVerdict::kQuickShot;
    // Waiting detections bring this line out at log level 1; without them it takes level 2.
    AWB_LOG_AT(inst.log, inst.switches.latency_log_level >= (detector.detections != 0 ? 1 : 2),
               "[%d][LDet] Enable:%d Limited cycle:%d Proc cycle:%d quickshot_trigger:%d", inst.sensor_index,
               detector.enable.get(), limited_cycle, cycle, detector.hit);
    return verdict;
}

} // namespace awb
