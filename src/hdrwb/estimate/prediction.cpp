/*
 * Estimates the short exposure's gain from its lights and measures how far that lies from a
 * reference. For each light present, the measured colour is blended with the one expected at that
 * light value; the blends are averaged by probability, and a colour preference is applied to the
 * average. The light sums, probabilities, reliable counts and the long exposure's target must
 * already be in the handle. hdrwb_calc_target_distance reads the estimate that
 * hdrwb_prefer_color_v20 stores, so it has to run second.
 */
#include "hdrwb/estimate/prediction.h"

#include <algorithm>

#include "preference/prefer_grid.h"
#include "preference/spatial_curve.h"
#include "runtime/chroma.h"
#include "runtime/detection.h"
#include "runtime/trace.h"

namespace awb {
namespace {

void hdrwb_calc_light_curr_gain(hdrwb_handle_t& handle, int32_t light)
{
    HdrLightPrediction& prediction = handle.predictions[light];
    prediction.current_gain = awb_rgb_to_gain(handle.lights[light].gained_sum);
    prediction.current_point = awb_gain_to_xy(prediction.current_gain, handle.rotation());
}

// The expected colour depends on the light value of the short exposure, the frame's plus
// se_lv_offset, and not on the measured blocks.
void predict_spatial_gain(hdrwb_handle_t& handle, int32_t light)
{
    const HdrSettings& settings = handle.settings;
    const auto& knees = handle.tuning.hdrspatpredictor.light[light];
    const SpatialCurve curve{
        {knees.low, knees.high}, settings.spatial_curves.dark_knees[light], settings.spatial_curves.mode};
    HdrLightPrediction& prediction = handle.predictions[light];
    prediction.spatial_point = prefV2_interp_gain(settings.spatial_points, handle.se_light_value(), light, curve);
    prediction.spatial_gain = awb_xy_to_gain(prediction.spatial_point, handle.rotation());
}

// Two reductions are worked out from the same day probability and the lower result counts, so they
// do not add up. The ramp goes by the frame's own light value, the outdoor factor by the short
// exposure's.
int32_t trusted_probability(const hdrwb_handle_t& handle, int32_t light, int32_t day_probability)
{
    const awb_hdrdeltadayprob_Param& tuning = handle.tuning.hdrdeltadayprob;
    const auto& ramp = tuning.light[light];
    int32_t trusted =
        day_probability - awb_interp_linear(handle.frame.light_value, ramp.lv0, ramp.lv1, ramp.delta0, ramp.delta1);
    if (handle.settings.sa_enable == 1) {
        // The outdoor factor and probability, and the loss, are in 1/1024.
        constexpr int32_t kWhole = 1 << 10;
        const int32_t factor = lv_curve_at(tuning.outdoor_factor[light], handle.se_algo_light_value());
        // With a factor of 512 and a certain outdoor scene (1024) the loss is 512, which halves a
        // day probability of 80 to 40. A factor of 1024 loses nothing.
        const int32_t loss = awb_shift_round((kWhole - factor) * handle.outdoor_probability, 10);
        trusted = std::min(awb_shift_round(day_probability * (kWhole - loss), 10), trusted);
    }
    // The ramp's delta may exceed the day probability, and awb_interp_xy below expects a
    // percentage.
    return std::clamp(trusted, 0, 100);
}

void hdrwb_calc_light_eqv_gain(hdrwb_handle_t& handle, int32_t light)
{
    HdrLightPrediction& prediction = handle.predictions[light];
    prediction.day_probability = lv_curve_at(handle.tuning.hdrdayprob.probability[light], handle.se_algo_light_value());
    const int32_t trusted = prediction.trusted_probability =
        trusted_probability(handle, light, prediction.day_probability);
    const int32_t blocks = handle.lights[light].block_count;
    const int32_t enough = handle.reliable_counts[light];
    // Few blocks weaken the trust in proportion: 30 blocks where 100 are enough turn 80 into 24.
    // Testing for enough blocks first also keeps a reliable count of 0 out of the interpolation.
    prediction.eqv_probability = blocks >= enough ? trusted : awb_interp_linear(blocks, 0, enough, 0, trusted);
    // A probability of 0 gives the expected point and 100 the measured one; 25 lies a quarter of
    // the way from the expected to the measured.
    prediction.eqv_point =
        awb_interp_xy(prediction.eqv_probability, 0, 100, prediction.spatial_point, prediction.current_point);
    prediction.eqv_gain = awb_xy_to_gain(prediction.eqv_point, handle.rotation());
}

void log_light(const hdrwb_handle_t& handle, int32_t light)
{
    const HdrLightStat& stat = handle.lights[light];
    const HdrLightPrediction& prediction = handle.predictions[light];
    AWB_LOG(handle.test_log(),
            "[%d] HDR SE: L%d  CB %3d  WCB %6d  RGB Sum %8d %8d %8d  XrYr %5d %5d  EqvProb %3d  Spat %3d %3d %3d  "
            "Curr %3d %3d %3d  Eqv %3d %3d %3d  Pref %3d %3d %3d  Limit %d",
            handle.sensor_index, light, stat.block_count, stat.weight_sum, AWB_RGB(stat.sum), stat.xy.x, stat.xy.y,
            prediction.eqv_probability, AWB_RGB(prediction.spatial_gain), AWB_RGB(prediction.current_gain),
            AWB_RGB(prediction.eqv_gain), AWB_RGB(handle.prefer_gains[light]), 0);
}

// The equivalent gain is blended from the points that the first two calls store, so it must come
// third.
void predict_light(hdrwb_handle_t& handle, int32_t light)
{
    hdrwb_calc_light_curr_gain(handle, light);
    predict_spatial_gain(handle, light);
    hdrwb_calc_light_eqv_gain(handle, light);
    handle.light_gains[light] = awb_gain_mul(handle.predictions[light].eqv_gain, handle.prefer_gains[light]);
    log_light(handle, light);
}

// The weights need not add up to 100, since the sums are divided by their total: weights of 75 and
// 25 with channel values of 800 and 400 give 700. The second sum takes the measured gains alone,
// without expected colour or prefer gain.
HdrTargets mix_lights(hdrwb_handle_t& handle)
{
    awb_gain_t preferred{};
    awb_gain_t measured{};
    int32_t total = 0;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        if (!handle.probabilities.is_present(light))
            continue;
        predict_light(handle, light);
        const int32_t p = handle.probabilities.p[light];
        const auto add = [p](int32_t sum, int32_t channel) { return sum + p * channel; };
        preferred = per_channel(preferred, handle.light_gains[light], add);
        measured = per_channel(measured, handle.predictions[light].current_gain, add);
        total += p;
    }
    const auto mean = [total](int32_t sum) { return awb_div_round(sum, total); };
    preferred = per_channel(preferred, mean);
    AWB_LOG(handle.test_log(),
            "[%d]HDR SE: CB Num %d  Target %3d %3d %3d  Target distance %d  HDR ratio %d  AAHO ratio %d",
            handle.sensor_index, handle.total_block_count, AWB_RGB(preferred), handle.target_distance.distance,
            handle.frame.hdr_ratio, handle.search.aaho_ratio);
    return {preferred, preferred, per_channel(measured, mean)};
}

// All three gains start as the long exposure's target; the colour preference is still applied to
// the first of them afterwards.
HdrTargets follow_long_exposure(const hdrwb_handle_t& handle)
{
    const awb_gain_t& gain = handle.settings.le.targets.target;
    AWB_LOG(handle.test_log(), "[%d] HDR SE: NoAnyReliable  CB Num %d  Target %3d %3d %3d", handle.sensor_index,
            handle.total_block_count, AWB_RGB(gain));
    return {gain, gain, gain};
}

// The processor is set up anew on each call, and its parameters must be in place before it runs.
// It works on the gain with the pregain included, which is divided out again afterwards. A feed
// with preference_tuning must also carry `preference`, which is dereferenced here.
awb_gain_t run_preference_processor(const hdrwb_handle_t& handle, const HdrFeed& feed, const awb_gain_t& gain)
{
    if (!feed.preference_tuning)
        return gain;
    const PrefPxInit init{handle.log, feed.props, feed.pool, handle.rotation(), 1, 1};
    prefpx_ctrl(*feed.preference, PREFPX_CTRL_INIT, input_of(init), {});
    prefpx_ctrl(*feed.preference, PREFPX_CTRL_SET_PARAM, input_of(*feed.preference_tuning), {});
    const PrefPxInput input{awb_gain_mul(gain, handle.settings.pregain), handle.frame.speed_mode};
    awb_gain_t preferred = input.gain;
    prefpx_ctrl(*feed.preference, PREFPX_CTRL_RUN, input_of(input), output_of(preferred));
    return awb_gain_div_norm(preferred, handle.settings.pregain);
}

GridPosition hdrwb_prefV2_blk_idx(const hdrwb_handle_t& handle, const awb_prefercolorv20_Param& tuning, awb_xy_t point)
{
    const TraceSection section(handle.frame.trace, __func__);
    return prefV2_blk_idx(tuning, point);
}

awb_gain_t hdrwb_calc_prefer_color_v20(const hdrwb_handle_t& handle, awb_inst_t& inst, const awb_gain_t& gain)
{
    const TraceSection section(handle.frame.trace, "hdrwb_prefer_color_v20");
    const awb_prefercolorv20_Param& tuning = inst.tuning.prefercolorv20;
    awb_rb_factor_t factor = kUnityFactor;
    if (inst.prefer_color.plan.enable) {
        // The grid position is looked up with the pregain included, while the factor found there
        // is applied to the gain without it.
        const awb_xy_t point = awb_gain_to_xy(awb_gain_mul(gain, handle.settings.pregain), handle.rotation());
        if (awb_get_is_sim())
            inst.prefer_color.trace.point = point;
        AWB_LOG(inst.log, "[%d][%s]HDR SE AWBGAIN_IN_XRYR(%d, %d)\n", inst.sensor_index, __func__, point.x, point.y);
        const PreferQuery query{.point = point,
                                .position = hdrwb_prefV2_blk_idx(handle, tuning, point),
                                .light_value = inst.frame.light_value,
                                .with_extra_points = false,
                                .pad_edge_cell = false};
        factor = evaluate_prefer_grid(tuning, inst.prefer_color.plan, query).factor;
    }
    AWB_LOG(inst.log, "[%d][%s] HDR SE ENABLE %d PREFER GAIN_R GAIN_B (%d, %d)\n", inst.sensor_index, __func__,
            tuning.enable, factor.r, factor.b);
    return apply_factor(gain, factor);
}

} // namespace

void hdrwb_prefer_color_v20(hdrwb_handle_t& handle, awb_inst_t& inst, const HdrFeed& feed)
{
    handle.no_reliable_light = !handle.probabilities.any_light;
    handle.estimate = handle.no_reliable_light ? follow_long_exposure(handle) : mix_lights(handle);
    // This is a reference into the estimate, so the preference changes `target` and leaves the
    // other gains as they were mixed.
    awb_gain_t& gain = handle.estimate.target;
    gain = handle.settings.gen2 ? run_preference_processor(handle, feed, gain)
                                : hdrwb_calc_prefer_color_v20(handle, inst, gain);
}

void hdrwb_calc_target_distance(hdrwb_handle_t& handle)
{
    const HdrSettings& settings = handle.settings;
    HdrTargetDistance& result = handle.target_distance;
    result.reference_point =
        awb_gain_to_xy(settings.custom.enable ? settings.custom.gain : settings.le.targets.target, handle.rotation());
    result.estimated_point = awb_gain_to_xy(handle.estimate.target, handle.rotation());
    const awb_xy_t offset = result.estimated_point - result.reference_point;
    const awb_hdrconfidence2_Param& tuning = handle.tuning.hdrconfidence2;
    // A nonzero x0 in either tuning makes only a shift toward larger x count. An offset of (-30,
    // 40) then has distance 0, where the plain length would be 50.
    const bool only_cooler = tuning.extra_color.x0 != 0 || tuning.outdoor.x0 != 0;
    result.distance = only_cooler ? std::max(offset.x, 0) : awb_isqrt(awb_point_norm2(offset));

    // max_element returns the first of equal counts, so a tie goes to the lower light code, and
    // with no blocks at all the result is light 0 with count 0.
    const auto largest = std::max_element(handle.lights.begin(), handle.lights.end(),
                                          [](const auto& a, const auto& b) { return a.block_count < b.block_count; });
    result.largest_light = static_cast<int32_t>(largest - handle.lights.begin());
    result.largest_light_count = largest->block_count;
}

} // namespace awb
