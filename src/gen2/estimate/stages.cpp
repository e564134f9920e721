/*
 * Runs one stage of the estimate for each call and then moves the core state on. The stages share
 * no locals: what one finds is left in the instance or in the second generation's part of it,
 * where the next picks it up. Within the estimate stage the data goes from block weights to
 * averaged statistics, from there through the property store to the predictors, and then as one
 * gain through fusion, the non-reliable processor and the preference. Each step reads what the one
 * before it stored, so their order is fixed. A custom multi-WB run takes its input as usual but
 * gets no gain from here.
 */
#include "gen2/estimate/stages.h"

#include "assists/sun/sun_assist.h"
#include "core/output/mwb2.h"
#include "core/statistics/block_walk.h"
#include "gen2/estimate/input.h"
#include "gen2/estimate/parent_blocks.h"
#include "gen2/state.h"
#include "gen2/submodules/framework.h"
#include "runtime/trace.h"

namespace awb {
namespace {

// The property store is reset before the input is set, so whatever the input step puts into the
// store outlasts the reset.
void take_input(awb_inst_t& inst, const awb_main_input_t& in)
{
    awb2_prop_reset(inst.modules.gen2->common);
    const TraceSection section(inst.switches.trace, "awb2_set_awb_input");
    awb2_set_awb_input(inst, in);
}

void observe_scene(awb_inst_t& inst)
{
    {
        // The inner braces end this trace section before the next one opens. Without them its time
        // would include the sub-modules.
        const TraceSection section(inst.switches.trace, "awb2_get_parent_blk_stat");
        awb2_get_parent_blk_stat(inst);
    }
    const TraceSection section(inst.switches.trace, "awb2_subm_run");
    awb2_subm_run(inst);
}

/// A custom multi-WB run estimates nothing. It only prepares what HDR white balance reads.
awb_result_t observe_scene_for_multi_wb(awb_inst_t& inst)
{
    const TraceSection section(inst.switches.trace, "awb2_get_hist_and_pb_map_for_multiwb");
    if (inst.working_buf.blocks)
        gather_multi_wb_blocks(inst, sa_is_enabled(inst.sensor_index));
    // Without a tuning there are no sub-modules to run, and that counts as success. A failure is
    // logged and handed back, but the core state moves on all the same.
    const awb_result_t result = inst.modules.gen2->normal2 ? awb2_subm_run_sun_assist(inst) : AWB_OK;
    if (result != AWB_OK)
        AWB_LOG(inst.log, "[%d] Invalid AISA sub module run function call", inst.sensor_index);
    return result;
}

// Fills the exchange with what the predictors take away from the blocks. average_statistics reads
// it next, so this must run first.
void weigh_objects(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const TraceSection section(inst.switches.trace, "run_integrator_controller_pre_stat");
    const PreStatFrame frame{.detectors = gen2.detectors,
                             .common = gen2.common,
                             .pool = gen2.lut_pool,
                             .weights = gen2.weight_map,
                             .blocks = inst.parent_blocks.grid,
                             .grid = GridSize(inst.window.grid()),
                             .speed_mode = inst.frame.speed_mode,
                             .simulated_keep_maps = gen2.statpx.simulation.object_factors};
    run_integrator_controller_pre_stat(gen2.integrator, frame, gen2.exchange);
}

void average_statistics(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const TraceSection section(inst.switches.trace, "awb2_run_stat_processor");
    awb2_run_stat_processor(gen2.statpx, {inst.frame.light_value, inst.parent_blocks.grid, gen2.common, gen2.exchange});
    // The predictors are given the property store and not this output, so the averages have to be
    // published before predict_gains runs.
    publish_stat_output(gen2.statpx.output, gen2.common.props);
}

void predict_gains(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const TraceSection section(inst.switches.trace, "run_integrator_controller_post_stat");
    run_integrator_controller_post_stat(gen2.integrator, gen2.common.props, gen2.lut_pool, inst.frame.speed_mode,
                                        gen2.predictions);
}

// The fused gain stays in the generation's state for make_up_for_doubt. Its statistics weight also
// goes into the store, from which the HDR feed reads it.
void fuse_predictions(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const TraceSection section(inst.switches.trace, "run_gain_processor");
    gen2.fused = run_gain_processor(gen2.gainpx, gen2.predictions);
    awb2_prop_set_valid(gen2.common.props, AWB2_PROP_GAINPX_STAT_WEIGHT);
    awb2_prop_set_value(gen2.common.props, AWB2_PROP_GAINPX_STAT_WEIGHT, gen2.fused.stat_weight);
}

awb_gain_t make_up_for_doubt(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const TraceSection section(inst.switches.trace, "awb2_run_nonreliable_processor");
    const FusedGain& fused = gen2.fused;
    // Fusion yields only red and blue. Green is set to the unit gain, and the other two are
    // limited to the range of a 32-bit integer.
    const nrp_entry_t frame{
        inst.frame.light_value, fused.conf,
        make_gain(saturate_cast<int32_t>(fused.rgain), AWB_GAIN_UNIT, saturate_cast<int32_t>(fused.bgain))};
    awb_gain_t gain{};
    nrp_ctrl(gen2.nrp, NRP_CTRL_RUN, input_of(frame), output_of(gain));

    const awb_gain_t& temporal = gen2.nrp.result.temporal_gain;
    // One channel at zero is enough to make the temporal gain count as absent. The relative gain
    // is then cleared, so that no value from an earlier frame stays behind.
    const bool has_temporal = temporal.r != 0 && temporal.g != 0 && temporal.b != 0;
    gen2.relative_temporal_gain = has_temporal ? awb_gain_div_norm(temporal, inst.common.StatCal) : awb_gain_t{};
    return gain;
}

awb_gain_t apply_preference(const awb_inst_t& inst, awb2_only_part_t& gen2, const awb_gain_t& gain)
{
    const TraceSection section(inst.switches.trace, "awb2_run_preference_processor");
    // Starts at zero, so if the processor writes nothing, estimate_gain sees a gain below 1 and
    // leaves the old targets alone.
    awb_gain_t preferred{};
    prefpx_ctrl(gen2.prefpx, PREFPX_CTRL_RUN, input_of(PrefPxInput{gain, inst.frame.speed_mode}), output_of(preferred));
    return preferred;
}

void estimate_gain(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    weigh_objects(inst, gen2);
    average_statistics(inst, gen2);
    predict_gains(inst, gen2);
    fuse_predictions(inst, gen2);
    const awb_gain_t neutral = make_up_for_doubt(inst, gen2);
    const awb_gain_t preferred = apply_preference(inst, gen2, neutral);

    Gains& gains = inst.gains;
    // Stored before the early return, so the prediction state is renewed even in a frame that
    // keeps its previous gains.
    gains.prediction_state = gen2.nrp.result.reliable_mode;
    // Until a predictor has been confident there is no gain at all, unless the NRP stands in.
    if (static_cast<int32_t>(preferred.r) < 1 || static_cast<int32_t>(preferred.b) < 1)
        return;
    // The three gains go through the same calibration and differ in how far they have come: the
    // plain average of the statistics, the gain before the preference and the gain after it.
    gains.full_wb = awb_gain_div_norm(gen2.statpx.output.gain, inst.common.StatCal);
    gains.target_no_pref = awb_gain_div_norm(neutral, inst.common.StatCal);
    gains.target = awb_gain_div_norm(preferred, inst.common.StatCal);
    // The shift is handed only the instance, so the gains must be stored there first.
    apply_mwb2_shift(inst);
}

} // namespace

awb_result_t awb2_core_stage_run(awb_inst_t& inst, const awb_main_input_t& in)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    const bool multi_wb = inst.frame.multi_wb.active;
    awb_result_t result = AWB_OK;
    switch (inst.scheduler.core_state) {
    case AWB_CORE_STATE_INPUT:
        take_input(inst, in);
        break;
    case AWB_CORE_STATE_PB_STAT:
        if (multi_wb)
            result = observe_scene_for_multi_wb(inst);
        else if (gen2.normal2)
            observe_scene(inst);
        break;
    case AWB_CORE_STATE_ESTIMATE:
        // A multi-WB run leaves here with the gains and the numbers in use as they were. Without a
        // tuning, only the gains are left as they were.
        if (multi_wb)
            break;
        if (gen2.normal2)
            estimate_gain(inst, gen2);
        inst.frame.numbers_in_use = inst.frame.latest_numbers;
        break;
    default:
        break;
    }
    // Moves on even after a failure, so a stage that failed is not repeated by the next call.
    inst.scheduler.core_state = next_stage(inst.scheduler.core_state);
    return result;
}

// The map and the processor's grid come from the same reading of the window and must change
// together. Without a weight control in the tuning, the loader gets a null pointer.
void awb2_follow_grid(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    const GridSize grid(inst.window.grid());
    const auto& control = inst.tuning.weightcontrol;
    gen2.weight_map = load_weight_map(gen2.common, grid, control ? &*control : nullptr);
    gen2.statpx.config.grid = grid;
}

} // namespace awb
