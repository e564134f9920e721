// The predictors' work after the statistics: their gains.
#include "chroma_eq/frame.h"
#include "gen2/integrator/integrator.h"
#include "runtime/log.h"

namespace awb {
namespace {

struct GainPair {
    float r;
    float b;
};

GainPair awb2_ig_calc_gain(const awb2_ig_gain_param_t& param, const awb2_lut_pool_t& pool,
                           const awb2_prop_store_t& props)
{
    GainPair gain{AWB_GAIN_UNIT, AWB_GAIN_UNIT};
    if (param.source == AWB2_IG_GAIN_FROM_PROPS) {
        gain = {awb2_prop_get_value(props, param.prop_x), awb2_prop_get_value(props, param.prop_y)};
    } else if (param.source == AWB2_IG_GAIN_FROM_LUTS) {
        gain = {awb2_ig_lut_by_props(pool, props, param.r_lut, param.prop_x, param.prop_y),
                awb2_ig_lut_by_props(pool, props, param.b_lut, param.prop_x, param.prop_y)};
    }
    return {gain.r * param.r_scale, gain.b * param.b_scale};
}

void follow_gain(awb2_ig_hist_t& history, const awb2_ig_gain_param_t& param, uint32_t speed_mode, GainPair gain)
{
    if (param.iir_enable && speed_mode == AWB_SPEED_MODE_SMOOTH && history.gain_valid) {
        gain.r = param.iir_alpha * gain.r + (1 - param.iir_alpha) * history.r;
        gain.b = param.iir_alpha * gain.b + (1 - param.iir_alpha) * history.b;
    }
    history.gain_valid |= param.iir_enable != 0;
    history.r = gain.r;
    history.b = gain.b;
}

bool has_nothing_to_follow(const awb2_ig_gain_param_t& param, const awb2_prop_store_t& props)
{
    return param.source == AWB2_IG_GAIN_FROM_PROPS && !awb2_prop_is_valid(props, param.prop_x) &&
           !awb2_prop_is_valid(props, param.prop_y);
}

void note_prediction(awb2_ig_run_t::Gain& record, const awb2_ig_gain_param_t& param, const awb2_prop_store_t& props,
                     const awb2_ig_result_t& result)
{
    record.confidence = result.confidence;
    record.source = param.source;
    record.prop_x = param.prop_x;
    record.prop_y = param.prop_y;
    record.r = result.r;
    record.b = result.b;
    record.x = prop_value_if_valid(props, param.prop_x);
    record.y = prop_value_if_valid(props, param.prop_y);
}

} // namespace

void run_integrator_controller_post_stat(awb2_ig_state_t& state, const awb2_prop_store_t& props,
                                         const awb2_lut_pool_t& pool, uint32_t speed_mode,
                                         PerPredictor<awb2_ig_result_t>& results)
{
    for (size_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
        const awb2_ig_param_t& param = state.param.predictors[ig];
        awb2_ig_hist_t& history = state.hist[ig];
        awb2_ig_result_t& result = results[ig];
        result.confidence = 0;
        if (!param.gain.enable)
            continue;
        const float confidence = param.gain.conf_weight * awb2_ig_calc_confidence(param.conf, history.post, pool, props,
                                                                                  speed_mode, state.run[ig].post);
        if (confidence == 0)
            continue;

        if (has_nothing_to_follow(param.gain, props)) {
            AWB_LOG(global_logger(), "[IG] gain use invalid property, use prev r:%.0f b:%.0f", history.r, history.b);
            result = {0, history.r, history.b};
        } else {
            follow_gain(history, param.gain, speed_mode, awb2_ig_calc_gain(param.gain, pool, props));
            result = {confidence, history.r, history.b};
        }
        note_prediction(state.run[ig].gain, param.gain, props, result);
    }
}

} // namespace awb
