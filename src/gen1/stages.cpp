/*
 * Carries one estimate through input, preparation, block statistics and light estimation, one
 * stage per call of awb1_core_stage_run. The stage to run is kept in the scheduler's core state,
 * which moves on after each one until it rests at done. Before a stage runs, awb1_reset_stage_data
 * empties the results it is about to rebuild in the instance and its gen1 part. A
 * multi-white-balance frame skips that clearing and takes shorter paths through the stages. The
 * tables from tuning and grid are rebuilt separately, by awb1_refresh_tables.
 */
#include "gen1/stages.h"

#include "gen1/estimation/calibration.h"
#include "gen1/estimation/probabilities.h"
#include "gen1/input/assist_inputs.h"
#include "gen1/input/input.h"
#include "gen1/modules/framework.h"
#include "gen1/prediction/predict.h"
#include "gen1/state.h"
#include "gen1/statistics/light_area_bound.h"
#include "gen1/statistics/light_stats.h"
#include "instance/instance.h"
#include "runtime/trace.h"

namespace awb {
namespace {

/// Runs a step in a trace section of its name.
void run(awb_inst_t& inst, const char* name, auto step)
{
    const TraceSection section(inst.switches.trace, name);
    step(inst);
}

void take_input(awb_inst_t& inst, const awb_main_input_t& in)
{
    awb_subm_notify(inst, AWB_SUBM_EVT_SET_INPUT);
    const TraceSection section(inst.switches.trace, "set_awb_input");
    set_awb_input(inst, in);
}

void prepare(awb_inst_t& inst)
{
    if (inst.frame.multi_wb.active) {
        awbsa_set_info(inst, inst.log.at(0));
        return;
    }
    awb_subm_notify(inst, AWB_SUBM_EVT_SET_INFO);
    run(inst, "awbsa_set_info", [](awb_inst_t& traced) { awbsa_set_info(traced, traced.log); });
    run(inst, "awbma_set_info", awbma_set_info);
    set_color_sensor_info(inst);
    set_face_info(inst);
    run(inst, "update_frm_based_thr", update_frm_based_thr);
    log_input_numbers(inst);
}

void gather_parent_blocks(awb_inst_t& inst)
{
    if (inst.frame.multi_wb.active) {
        run(inst, "awb_get_hist_and_pb_map_for_multiwb", awb_get_hist_and_pb_map_for_multiwb);
        return;
    }
    awb_subm_notify(inst, AWB_SUBM_EVT_PB_STAT);
    run(inst, "get_parent_blk_stat", get_parent_blk_stat);
}

void estimate(awb_inst_t& inst)
{
    if (inst.frame.multi_wb.active)
        return;
    awb_subm_notify(inst, AWB_SUBM_EVT_LIGHT_STAT);
    run(inst, "get_light_stat", get_light_stat);
    run(inst, "calc_light_rot_xy", calc_light_rot_xy);
    run(inst, "cali_awb_light_stat", cali_awb_light_stat);
    awb_subm_notify(inst, AWB_SUBM_EVT_ESTIMATE);
    run(inst, "estimate_light", estimate_light);
    awb_subm_notify(inst, AWB_SUBM_EVT_PREDICT);
    run(inst, "predict_awbgain", predict_awbgain);

    // The rows have to be copied once the steps are through, because clear_estimate empties
    // light_prob before the next estimate.
    inst.modules.gen1->last_light_prob = inst.light_prob.rows;
    inst.frame.numbers_in_use = inst.frame.latest_numbers;
}

// Runs just ahead of prepare, so that the block statistics of the next stage do not add to those
// of the last frame.
void clear_statistics(awb_inst_t& inst)
{
    inst.parent_blocks.clear();
    inst.light_stats.lights = {};
    inst.modules.gen1->block_sums = {};
}

// Empties results, not memory: the extra colours' history, the temporal history and
// last_light_prob stay, since they carry over from one estimate to the next.
void clear_estimate(awb_inst_t& inst)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    inst.light_prob.rows = {};
    inst.parent_blocks.frame.xy = {};
    gen1.predictions = {};
    gen1.temporal_gain = {};
    gen1.sub_windows = {};
    gen1.extra_colors.clear_results();
    gen1.sky.bands = {};
    gen1.sky.result = {};
}

} // namespace

awb_result_t awb1_core_stage_run(awb_inst_t& inst, const awb_main_input_t& in)
{
    // Has to come before the switch, as the reset goes by the stage that is about to run, not the
    // one just finished.
    if (!inst.frame.multi_wb.active)
        awb1_reset_stage_data(inst);

    CoreState& state = inst.scheduler.core_state;
    switch (state) {
    case AWB_CORE_STATE_INPUT:
        take_input(inst, in);
        break;
    case AWB_CORE_STATE_PREPARE:
        prepare(inst);
        break;
    case AWB_CORE_STATE_PB_STAT:
        gather_parent_blocks(inst);
        break;
    case AWB_CORE_STATE_ESTIMATE:
        estimate(inst);
        break;
    // Returns without moving on, so further calls leave the state at done and just set kNoStage
    // again.
    case AWB_CORE_STATE_DONE:
        inst.scheduler.stages_run |= SchedulerState::kNoStage;
        return AWB_OK;
    }
    // Writes through the reference into the scheduler. The step by one relies on the states being
    // numbered in running order without gaps.
    state = static_cast<CoreState>(state + 1);
    return AWB_OK;
}

void awb1_reset_stage_data(awb_inst_t& inst)
{
    if (inst.scheduler.core_state == AWB_CORE_STATE_PREPARE)
        clear_statistics(inst);
    else if (inst.scheduler.core_state == AWB_CORE_STATE_ESTIMATE)
        clear_estimate(inst);
}

void awb1_refresh_tables(awb_inst_t& inst)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    const Tuning& tuning = inst.tuning;

    get_extra_color_v30_tbl(gen1.extra_colors.table, tuning, inst.window.parent_block_count());
    // The history goes when the table is rebuilt, so detections made under the old table do not
    // carry on under the new one.
    gen1.extra_colors.history = {};
    inst.prefer_color.plan = prefer_color_v20_prepare(tuning.prefercolorv20);
    gen1.brightness = make_brightness_table(tuning.pbweight);
    gen1.light_weights = calc_light_area_bound(tuning.awbarea, tuning.statsmooth);

    const WeightGrid grid{inst.window.grid(), inst.sensor_index, inst.log};
    // Weight control is optional in the tuning. Without it the two table builders below get a null
    // pointer.
    const awb_weightcontrol_Param* const weight_control = tuning.weightcontrol ? &*tuning.weightcontrol : nullptr;
    get_radial_dist_tbl(gen1.weights, grid.size);
    get_preset_weight_tbl(gen1.weights, grid, weight_control);
    get_roi_weight_tbl(gen1.weights, grid, weight_control);
}

} // namespace awb
