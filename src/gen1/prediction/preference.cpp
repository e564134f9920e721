/*
 * Scales the target's red and blue by factors looked up in a tuned grid, and offers the class
 * shift of a light as a separate query. The lookup turns the target into a point, weighs three
 * tuned assist readings, and evaluates the grid with both and the light value. Point, assist and
 * result stay in inst.prefer_color, where the log summary reads them later.
 */
#include "gen1/prediction/preference.h"

#include "gen1/state.h"
#include "instance/instance.h"
#include "runtime/trace.h"

namespace awb {
namespace {

constexpr const char* kStepName = "calc_prefer_color_v20";

// Maps a tuned source code to a number. A code without a case of its own yields the front sensor's
// light value, so an unknown code raises no error.
float source_value(const awb_inst_t& inst, int32_t source)
{
    const awb_cs_info_t& reading = inst.assist_inputs.color_sensors[AWB_CS_FRONT].reading;
    const face_result_t& face = inst.modules.gen1->modules.face.result;
    switch (source) {
    case AWB_PREFER_SOURCE_CCT:
        return reading.cct;
    case AWB_PREFER_SOURCE_R:
        return reading.r;
    case AWB_PREFER_SOURCE_G:
        return reading.g;
    case AWB_PREFER_SOURCE_B:
        return reading.b;
    case AWB_PREFER_SOURCE_C:
        return reading.c;
    case AWB_PREFER_SOURCE_W:
        return reading.w;
    case AWB_PREFER_SOURCE_IR:
        return reading.ir_ratio;
    case AWB_PREFER_SOURCE_CIE_X:
        return reading.x;
    case AWB_PREFER_SOURCE_CIE_Y:
        return reading.y;
    case AWB_PREFER_SOURCE_LUX:
        return reading.lux;
    case AWB_PREFER_SOURCE_DUV:
        return reading.duv;
    case AWB_PREFER_SOURCE_FACE:
        // Without a detected face the source reads 0, so a p0_out left from an earlier face has no
        // influence.
        return face.is_detect != 0 ? static_cast<float>(face.p0_out) : 0.0F;
    default:
        return static_cast<float>(reading.light_value);
    }
}

AssistWeight assist_weight(const awb_inst_t& inst)
{
    const TraceSection section(inst.switches.trace, "prefV2_ast_wt");
    const awb_prefercolorv20_Param& tuning = inst.tuning.prefercolorv20;
    // The binding needs exactly three sources in the tuning; changing their number breaks the
    // build here.
    const auto& [first, second, third] = tuning.source;
    const AssistWeight assist = prefer_color_v20_ast_wt(
        tuning, {source_value(inst, first), source_value(inst, second), source_value(inst, third)});
    AWB_LOG(inst.log, "[%d][%s] AST_DATA_CALC(%d) AST_WT(%d)\n", inst.sensor_index, "prefer_color_v20_ast_wt",
            assist.value, assist.weight);
    return assist;
}

GridPosition grid_position(const awb_inst_t& inst, awb_xy_t point)
{
    const TraceSection section(inst.switches.trace, "prefV2_blk_idx");
    return prefV2_blk_idx(inst.tuning.prefercolorv20, point);
}

/// Unlike the rest of the estimate, the grid is tuned in the sensor's own colours.
void look_up_factors(awb_inst_t& inst)
{
    PreferColorState& state = inst.prefer_color;
    // The target is relative to StatCal, so multiplying by StatCal brings it into the sensor's own
    // colours. This is the opposite of the division in relative_gain of the scene targets.
    state.point = awb_gain_to_xy(awb_gain_mul(inst.gains.target, inst.common.StatCal), inst.rotation());
    AWB_LOG(inst.log, "[%d][%s] AWBGAIN_IN_XRYR(%d, %d)\n", inst.sensor_index, kStepName, state.point.x, state.point.y);
    state.assist = assist_weight(inst);
    // The point and the assist weight must be in the state before this call, as both are inputs to
    // the evaluation.
    state.result = evaluate_prefer_grid(inst.tuning.prefercolorv20, state.plan,
                                        {.point = state.point,
                                         .position = grid_position(inst, state.point),
                                         .light_value = inst.frame.light_value,
                                         .assist_weight = state.assist.weight});
    // The trace is recorded in simulation alone; elsewhere state.trace is not touched here.
    if (awb_get_is_sim() != 0)
        record_prefer_trace(state.trace, state.point, state.result);
}

} // namespace

// Reads the instance without changing it, so it can be asked for several lights or colours in one
// estimate.
ClassShift class_shift_of(const awb_inst_t& inst, int32_t light, const Rgb& color)
{
    const Tuning& tuning = inst.tuning;
    return shift_for_light({tuning.prefercolor, tuning.refinement, daylight_locus(tuning.calibrate)}, light, color,
                           inst.frame.light_value);
}

void prefer_color_v20(awb_inst_t& inst)
{
    const TraceSection section(inst.switches.trace, "prefer_color_v20");
    PreferColorState& state = inst.prefer_color;
    // With the plan off, the factor is reset to unity so that one from an earlier frame cannot act
    // again. The point and the assist keep their earlier values.
    if (state.plan.enable)
        look_up_factors(inst);
    else
        state.result.factor = kUnityFactor;
    const awb_rb_factor_t factor = state.result.factor;
    inst.gains.target = apply_factor(inst.gains.target, factor);
    AWB_LOG(inst.log, "[%d][%s] ENABLE %d PREFER GAIN_R GAIN_B (%d, %d)\n", inst.sensor_index, kStepName,
            inst.tuning.prefercolorv20.enable, factor.r, factor.b);
}

} // namespace awb
