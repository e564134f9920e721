/*
 * Predicts one light's gain by measuring its blocks, looking up the colour expected at the frame's
 * light value, and interpolating between the two by the equivalent probability. Blending is done
 * on xy points, and the result is converted back to a gain. A version without preference runs
 * alongside, and a second set without trust in the blocks is kept beside them. Results go into the
 * light's prediction in the instance, and later steps read what earlier ones stored there, so the
 * order within predict_light_gain matters.
 */
#include "gen1/prediction/light_gain.h"

#include "assists/color_sensor/color_sensor.h"
#include "gen1/prediction/day_probability.h"
#include "gen1/prediction/preference.h"
#include "gen1/state.h"
#include "instance/instance.h"
#include "preference/spatial_curve.h"

namespace awb {
namespace {

LightColor color_of_gain(const awb_gain_t& gain, awb_rotation_t rotation)
{
    return {awb_gain_to_xy(gain, rotation), gain};
}

LightColor color_at(awb_xy_t point, awb_rotation_t rotation)
{
    return {point, awb_xy_to_gain(point, rotation)};
}

/// Moves the gain toward that of the blocks which the colour sensor agrees with.
awb_gain_t reweigh_by_color_sensor(const awb_inst_t& inst, int32_t light, const awb_gain_t& camera_gain)
{
    const LightColor camera = color_of_gain(camera_gain, inst.rotation());
    const LightColor color_sensor =
        color_of_gain(calc_sta_gain(inst.sensor_index, light, camera_gain), inst.rotation());
    AWB_LOG(inst.log, "[AWB][CS] light:%d  pb re-weighting cs gain(R/G/B):(%d,%d,%d) / cv gain(R/G/B):(%d,%d,%d)\n",
            light, color_sensor.gain.r, color_sensor.gain.g, color_sensor.gain.b, camera.gain.r, camera.gain.g,
            camera.gain.b);
    // The ratio is the sensor's part in percent: 0 keeps the camera's colour and 100 takes the
    // sensor's.
    const int32_t ratio = get_sta_gain_bldratio(inst.sensor_index, light);
    const awb_gain_t gain = awb_xy_to_gain(awb_interp_xy(ratio, 0, 100, camera.xy, color_sensor.xy), inst.rotation());
    AWB_LOG(inst.log,
            "[AWB][CS] light:%d  CS xryr:(%d,%d) CV xryr:(%d,%d) blending ratio:%d  blending gain(R/G/B):(%d,%d,%d)\n",
            light, color_sensor.xy.x, color_sensor.xy.y, camera.xy.x, camera.xy.y, ratio, gain.r, gain.g, gain.b);
    return gain;
}

// Stores the measured colour twice, with and without the class shift. The sensor's reweighting
// comes first, so both versions carry it.
void calc_light_curr_gain(const awb_inst_t& inst, int32_t light, LightPrediction& prediction)
{
    awb_gain_t gain = awb_rgb_to_gain(light_sum(inst, light));
    if (csast_is_supported(inst.sensor_index))
        gain = reweigh_by_color_sensor(inst, light, gain);
    // The shift is found from the calibrated sum, not from the compensated or reweighted gain that
    // it is applied to.
    const ClassShift shift = class_shift_of(inst, light, inst.light_stats.calibrated[light]);
    prediction.current_no_pref = color_of_gain(gain, inst.rotation());
    prediction.current = color_of_gain(apply_factor(gain, shift.total), inst.rotation());
}

awb_xy_t spatial_point(const awb_inst_t& inst, int32_t light)
{
    const Tuning& tuning = inst.tuning;
    return prefV2_interp_gain(inst.common.spatial_points, inst.frame.light_value, light,
                              {tuning.spatpredictor.light[light], tuning.refinement.light_dark_knee[light],
                               tuning.refinement.light_spatial_mode});
}

/// A bright scene whose daylight blocks are largely warm is a sunset, and is expected to have their colour.
awb_xy_t move_toward_sunset(const awb_inst_t& inst, awb_xy_t expected)
{
    const awb_sunset_Param& tuning = inst.tuning.sunset;
    const SubWindows& windows = inst.modules.gen1->sub_windows;
    const int32_t daylight_blocks = inst.light_stats.lights[AWB_LIGHT_D].pb_count;
    // Shares are in 256ths of the daylight blocks: with 40 blocks, shares of 64 and 128 give
    // counts of 10 and 20.
    const awb_bounds_t counts{(tuning.share.low * daylight_blocks) >> 8, (tuning.share.high * daylight_blocks) >> 8};
    const int32_t light_value = inst.frame.light_value;
    // At least one sunset block is required, so the sum below is never that of an empty window.
    // Both ramps begin at the very limits tested here, so the colour leaves `expected` without a
    // jump.
    if (tuning.enable != 1 || windows.sunset_count < 1 || light_value <= tuning.lv.low ||
        windows.sunset_count <= counts.low || daylight_blocks <= tuning.min_daylight_count)
        return expected;
    const awb_xy_t sunset =
        awb_rgb_to_xy_norm(scale_sum_by_gain(windows.sunset_sum, inst.common.StatCal), inst.rotation());
    // With counts of 10 and 20, 15 sunset blocks go half of the way to the sunset colour. If the
    // light value is then a quarter of the way through its range, an eighth of the way remains in
    // the result.
    const awb_xy_t by_count = awb_interp_xy(windows.sunset_count, counts.low, counts.high, expected, sunset);
    return awb_interp_xy(light_value, tuning.lv.low, tuning.lv.high, expected, by_count);
}

/// This set puts no trust in the blocks, so its equivalent gain is its spatial gain.
PlainLightGains calc_light_gain_set2(const awb_inst_t& inst, int32_t light)
{
    // Takes the spatial point as looked up, so daylight does not get the sunset correction in this
    // set.
    const awb_gain_t spatial = awb_xy_to_gain(spatial_point(inst, light), inst.rotation());
    return {awb_rgb_to_gain(inst.light_stats.calibrated[light]), spatial, spatial};
}

} // namespace

// Returns a reference into the instance, valid only as long as its statistics are. The measured
// gain and the full mix both take their sum from here, so they agree on whether compensation
// applies.
const Rgb& light_sum(const awb_inst_t& inst, int32_t light)
{
    const LightStatistics& stats = inst.light_stats;
    return inst.calibration.compensates() ? stats.compensated[light].calibrated : stats.calibrated[light];
}

// Expects the light's `limit` to be set beforehand: it is not written here, but
// calc_light_eqv_prob subtracts a penalty based on it.
void predict_light_gain(awb_inst_t& inst, int32_t light)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    LightPrediction& prediction = gen1.predictions[light];
    calc_light_curr_gain(inst, light, prediction);
    const awb_xy_t expected = spatial_point(inst, light);
    // Only daylight can be moved toward a sunset.
    prediction.spatial =
        color_at(light == AWB_LIGHT_D ? move_toward_sunset(inst, expected) : expected, inst.rotation());
    prediction.day_prob = day_probability(inst, light);
    prediction.eqv_prob = calc_light_eqv_prob(inst, light, prediction.day_prob);

    // Both versions start from the same spatial point and use the same probability. At 75 percent,
    // a spatial X of 0 and a measured X of 40 give 30.
    const auto equivalent = [&](const LightColor& measured) {
        return color_at(awb_interp_xy(prediction.eqv_prob, 0, 100, prediction.spatial.xy, measured.xy),
                        inst.rotation());
    };
    prediction.equivalent = equivalent(prediction.current);
    prediction.equivalent_no_pref = equivalent(prediction.current_no_pref).gain;
    // The prefer gain enters only here, so `equivalent` and the version without preference stay
    // free of it.
    prediction.awb_gain = awb_gain_mul(prediction.equivalent.gain, gen1.thresholds.prefer_gain[light]);
    prediction.set2 = calc_light_gain_set2(inst, light);
}

awb_xy_t awb1_get_light_rec_value(const LightPrediction& prediction, int32_t kind)
{
    switch (kind) {
    case AWB_FACE_P3_POINT_CURRENT:
        return prediction.current.xy;
    case AWB_FACE_P3_POINT_NO_PREFERENCE:
        return prediction.current_no_pref.xy;
    // Every other kind gets the blended colour, so an unexpected tuning value still yields a
    // point.
    default:
        return prediction.equivalent.xy;
    }
}

} // namespace awb
