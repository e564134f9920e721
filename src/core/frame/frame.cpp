#include "core/frame/frame.h"

#include "core/frame/hdr_steps.h"
#include "core/frame/output_record.h"
#include "core/frame/replay_files.h"
#include "core/life_cycle/steps.h"
#include "core/output/debug_steps.h"
#include "core/output/output_steps.h"
#include "core/scheduler/scheduler.h"
#include "debug/recorder.h"
#include "runtime/locks.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"

namespace awb {
namespace {

void update_switches(awb_inst_t& inst, const awb_main_input_t& in)
{
    if (inst.switches.perframe_prop_check != 0)
        inst.generation->life_cycle->read_properties(inst);
    if (in.log_level >= 1)
        inst.log.level = in.log_level;
    awb_ext_func_global_set_level(inst.log.level);

    const DebugSwitches& switches = inst.switches;
    inst.scheduler.cache.enable = switches.cache_disable == 1 ? 0 : inst.tuning.misc.cache_enable;
    inst.scheduler.latency.enable = switches.latency_disable == 1 ? 0 : inst.tuning.misc.latency_enable;
    awb_update_dbg_gain_option(inst);

    enum { kForceNonBayer = 1, kForceBayer = 2 };
    const bool forced = switches.rwb == kForceNonBayer || switches.rwb == kForceBayer;
    inst.frame.non_bayer = forced ? switches.rwb == kForceNonBayer : inst.tuning.nonbayer.matrices.enable;
}

/// A simulation must show what the algorithm does, whatever the developer's switches say.
void follow_simulation(awb_inst_t& inst)
{
    if (!inst.is_gen2())
        AWB_LOG(inst.log, "[ctrl][v7] is_sim = %d\n", awb_get_is_sim());
    if (awb_get_is_sim()) {
        inst.switches.auto_test = 0;
        inst.debug.gain_option = 0;
    }
}

awb_result_t run_estimate(awb_algo_handle_t& slot, const awb_main_input_t& in)
{
    awb_inst_t& inst = *slot.instance;
    FrameState& frame = inst.frame;
    frame.latest_numbers.req_main = in.magic_number;
    inst.debug.request_number = in.magic_number;
    frame.zoom = in.zoom;
    if (frame.multi_wb.skip_algo) {
        AWB_LOG(inst.log, "[%d][%d] skip algo \n", inst.sensor_index, inst.scheduler.core_state);
        return AWB_OK;
    }
    const awb_result_t result = algo_core_process(slot, in);
    if (is_failure(result))
        restart_estimate(inst);
    return result;
}

void take_custom_gain(awb_inst_t& inst, const awb_gain_t& gain)
{
    const TraceSection section(inst.switches.trace, "AWB_custom_gain");
    Gains& gains = inst.gains;
    gains.custom_target = {};
    if (!is_automatic(inst.host.awb_mode) || !has_all_channels(gain))
        return;
    gains.custom = gain;
    gains.custom_target = awb_gain_div_norm(gain, inst.common.OutputCal);
    awb_custom_gain(inst, gains.custom_target, gains.output[inst.frame.stat_kind]);
}

ReformattedGains run_output_steps(awb_inst_t& inst)
{
    const auto traced = [&](const char* name, auto step) {
        const TraceSection section(inst.switches.trace, name);
        return step(inst);
    };
    traced("convergence_speed_ctrl", convergence_speed_ctrl);
    traced("estimate_cct", estimate_cct);
    return traced("reformat_awb_gain", [](awb_inst_t& same) { return reformat_awb_gain(same, same.host.awb_mode); });
}

void report(awb_inst_t& inst, const ReformattedGains& gains)
{
    const FrameSteps& steps = *inst.generation->frame;
    {
        const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_DBG_INFO);
        if (inst.scheduler.core_state == AWB_CORE_STATE_INPUT)
            steps.backup_dbg_info(inst);
        if (inst.scheduler.cache.enable || inst.scheduler.latency.enable)
            steps.backup_dbg_frm_info(inst);
    }
    dbg_proc(inst);
    if (inst.switches.alg_log_level == 1) {
        steps.log_summary(inst, gains);
        awb_log_buffer_flush(inst.sensor_index);
    }
}

void produce_output(awb_inst_t& inst, const awb_main_input_t& in, awb_output_t& out)
{
    // A custom multi-WB run only wants the short exposure's registers.
    const bool has_own_gains = !inst.frame.multi_wb.active;
    take_custom_gain(inst, in.custom_gain);
    ReformattedGains gains = has_own_gains ? run_output_steps(inst) : ReformattedGains{};
    const ShortExposure short_exposure = finish_hdr_frame(inst, in, gains, out);
    if (has_own_gains)
        fill_output_record(inst, in, gains, short_exposure, out);
    report(inst, gains);
    if (inst.host.mono == 1) {
        awb_reset_output_gain(out);
        AWB_LOG(inst.log, "[%d] current condition: MONO MODE \n", inst.sensor_index);
    }
}

awb_result_t run_steps(awb_algo_handle_t& slot, awb_main_input_t in, awb_output_t& out)
{
    awb_inst_t& inst = *slot.instance;
    const FrameSteps& steps = *inst.generation->frame;
    const TraceSection section(inst.switches.trace, "awb_algo_main");
    update_switches(inst, in);
    begin_hdr_frame(inst, in, out);
    ReplayReference reference;
    if (inst.switches.ut_verify)
        read_replay_file(inst, in, reference);
    if (inst.switches.ut_verify || inst.switches.ut_dump) {
        inst.frame.light_value = in.light_value;
        steps.isolate_frame(inst, in);
    }
    follow_simulation(inst);

    if (slot.state == AWB_ALGO_STATE_CREATED) {
        AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %5d:, %s", steps.name, steps.state_error_line,
                       "E_LIBAWB_STATEMACHINE_ERROR");
        return E_LIBAWB_STATEMACHINE_ERROR;
    }
    if (const awb_result_t result = run_estimate(slot, in); is_failure(result))
        return result;
    produce_output(inst, in, out);
    write_replay_files(inst, in, reference);
    return AWB_OK;
}

} // namespace

awb_result_t process_frame(awb_algo_handle_t& slot, const awb_main_input_t& in, awb_output_t& out)
{
    awb_api_dump_algo_main(slot.sensor_index, &in, &out, AWB_API_DUMP_PHASE_BEFORE);
    const awb_result_t result = run_steps(slot, in, out);
    if (result == AWB_OK)
        awb_api_dump_algo_main(slot.sensor_index, &in, &out, AWB_API_DUMP_PHASE_AFTER);
    return result;
}

} // namespace awb
