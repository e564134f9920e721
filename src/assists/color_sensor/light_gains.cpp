// What the sensor says about each light of the first generation: its gain, its probabilities and how much of either
// the sensor decides.
#include <algorithm>

#include "assists/color_sensor/handle.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// A ratio by infrared and light value. `row_of` gives the light-value row of an IR level. Nothing when the tuning
/// describes the infrared in neither way.
template <typename RowOf>
std::optional<int32_t> ratio_by_infrared(const csast_handle_t& handle, int32_t lut_mode, RowOf row_of)
{
    // The classes need both the descriptor and the table's own mode. If either is absent, the
    // scaled ratio is used, and that needs a scaling factor.
    const bool by_class = handle.is_full_descriptor && lut_mode == 1;
    if (!by_class && handle.tuning.basic.cs_ir_scaling_factor == 0)
        return std::nullopt;
    const TablePosition ir = by_class ? handle.findings[AWB_CS_FRONT].ir.among_classes : handle.scaled_ir_position();
    // The level passed to row_of is a class number in one mode and a scaled IR level in the other,
    // so the same table rows are read under either meaning. The curve is read at algo_light_value,
    // not at the lv that the confidence uses.
    return ir.blend([&](int32_t level) { return lv_curve_at(row_of(level), handle.algo_light_value); });
}

void log_missing_mode(const csast_handle_t& handle, const char* mode_name, int32_t mode)
{
    const auto [low, middle, high] = handle.tuning.front_ir;
    AWB_LOG(handle.log(), "[AWB_CS] IR descriptor not filled or %s not enabled! please correct these params. \n",
            mode_name);
    AWB_LOG(handle.log(), "[AWB_CS] IR descriptor: [%d %d %d]  IR scaler:[%d] %s:[%d]\n", low, middle, high,
            handle.tuning.basic.cs_ir_scaling_factor, mode_name, mode);
}

/// Both sums as 32-bit colours on one scale.
std::pair<Rgb, Rgb> narrowed(const BlockSum& plain, const BlockSum& weighted)
{
    // The largest of all six sums sets one divisor for both colours, which keeps their proportions
    // to each other.
    const int64_t largest = std::max({plain.r, plain.g, plain.b, weighted.r, weighted.g, weighted.b});
    int64_t divisor = 1;
    // A largest sum of 10'000'000'000 is still too big after division by 4, at 2'500'000'000, and
    // fits after 16, at 625'000'000. Only the upper limit is tested, so the sums are taken to be
    // non-negative.
    while (div_trunc(largest, divisor) > INT32_MAX)
        divisor *= 4;
    const auto narrow = [&](int64_t sum) { return static_cast<int32_t>(div_trunc(sum, divisor)); };
    return {{narrow(plain.r), narrow(plain.g), narrow(plain.b)},
            {narrow(weighted.r), narrow(weighted.g), narrow(weighted.b)}};
}

/// The camera's gain, changed by as much as the sensor's weights change the light's colour.
awb_gain_t reweighted(const awb_gain_t& camera_gain, const Rgb& plain, const Rgb& weighted)
{
    // No weight was left, so the sensor has nothing to say about this light.
    if (weighted.r == 0 || weighted.g == 0 || weighted.b == 0)
        return camera_gain;
    const awb_gain_t before = awb_rgb_to_gain(plain);
    const awb_gain_t after = awb_rgb_to_gain(weighted);
    // Multiplying before dividing keeps the precision of the integers. A camera gain of 600, with
    // the light's own gain going from 500 to 550 under the weights, becomes 660. Green stays at
    // the unit that the other two are relative to.
    return {div_trunc(after.r * camera_gain.r, before.r), AWB_GAIN_UNIT, div_trunc(after.b * camera_gain.b, before.b)};
}

PerLight<int32_t> p5_probabilities(csast_handle_t& handle)
{
    const awb_colorsensor_Param& tuning = handle.tuning;
    const std::optional<int32_t> ratio = ratio_by_infrared(
        handle, tuning.p5_lut_mode, [&](int32_t level) { return std::span(tuning.basic.p5_ratio[level]); });
    if (!ratio) {
        const auto [low, middle, high] = tuning.front_ir;
        AWB_LOG(handle.log(), "[AWB_CS] IR descriptor not filled! please correct these params2. \n");
        AWB_LOG(handle.log(), "[AWB_CS] IR descriptor: [%d %d %d]  IR scaler:[%d]\n", low, middle, high, 0);
        return kFullLightWeights;
    }
    // Stored before the test below, so the debug record shows the ratio even when the lights are
    // not rated.
    handle.state.p5_ratio = *ratio;
    if (!handle.rates_lights()) {
        AWB_LOG(handle.log(), "color sensor not supported or enabled, prob = 100 \n");
        return kFullLightWeights;
    }
    PerLight<int32_t> p5;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // The count under the front sensor's weights as a percentage of the plain count: 30
        // against 40 gives 75.
        const int32_t agreeing =
            awb_div_round(100 * handle.pass.weighted[kFrontSet][light].count, handle.pass.plain[light].count);
        AWB_LOG(handle.log(), "[%d][AWB_CS][P5] light:%d  blending_ratio:%3d prob:%3d ", handle.sensor_index, light,
                *ratio, agreeing);
        // The ratio says how far the sensor's share replaces a full 100. With a ratio of 60 and a
        // share of 75, this is (40 * 100 + 75 * 60) / 100, or 85. A ratio of 0 leaves the light at
        // 100.
        p5[light] = awb_div_round((100 - *ratio) * 100 + agreeing * *ratio, 100);
        AWB_LOG(handle.log(), "color sensor final_prob (%3d)\n", p5[light]);
    }
    return p5;
}

} // namespace

awb_gain_t calc_sta_gain(uint32_t sensor_index, int32_t light, const awb_gain_t& camera_gain)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return camera_gain;
    // Both sums come from the pass over the parent blocks, which must have been gathered before
    // this call.
    const auto [plain, weighted] = narrowed(handle->pass.plain[light], handle->pass.weighted[kFrontSet][light]);
    LightPoints& points = handle->light_points[light];
    // Filled by position, the weighted point first and the camera's second. They are recorded even
    // when reweighted() then hands back the camera's gain unchanged.
    points = {awb_rgb_to_xy_norm(weighted, handle->calib.rotation), awb_rgb_to_xy_norm(plain, handle->calib.rotation)};
    AWB_LOG(handle->log(), "[%d][AWB_CS][calc_sta_gain]  light:%d,  summing rgb to CS XR YR : %d %d\n", sensor_index,
            light, points.weighted.x, points.weighted.y);
    AWB_LOG(handle->log(), "[%d][AWB_CS][calc_sta_gain]  light:%d,  summing rgb to CV XR YR : %d %d\n", sensor_index,
            light, points.camera.x, points.camera.y);

    const awb_gain_t gain = reweighted(camera_gain, plain, weighted);
    AWB_LOG(handle->log(),
            "[%d][AWB_CS][calc_sta_gain]  light:%d,   cs_gain: r/g/b (%d/%d/%d),   cv_gain: r/g/b (%d/%d/%d)\n",
            sensor_index, light, gain.r, gain.g, gain.b, camera_gain.r, camera_gain.g, camera_gain.b);
    return gain;
}

int32_t get_sta_gain_bldratio(uint32_t sensor_index, int32_t light)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return 0;
    const awb_colorsensor_Param& tuning = handle->tuning;
    const std::optional<int32_t> ratio = ratio_by_infrared(*handle, tuning.sta_gain_lut_mode, [&](int32_t level) {
        return std::span(tuning.basic.sta_gain_ratio[level][light]);
    });
    if (ratio) {
        AWB_LOG(handle->log(), "[%d][AWB_CS][get_sta_gain_bldratio]  light:%d,   cs statistic gain blending ratio:%d\n",
                sensor_index, light, *ratio);
    } else {
        log_missing_mode(*handle, "sta_gain_lut_mode", tuning.sta_gain_lut_mode);
    }
    // A missing ratio is stored as 0 too, so the state does not go on showing an earlier one.
    handle->state.sta_gain_ratio[light] = ratio.value_or(0);
    return ratio.value_or(0);
}

int32_t get_dl_bldratio(uint32_t sensor_index, int32_t light)
{
    // Unlike get_sta_gain_bldratio, this stores nothing, so a const handle is enough.
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return 0;
    const awb_colorsensor_Param& tuning = handle->tuning;
    const std::optional<int32_t> ratio = ratio_by_infrared(*handle, tuning.dlp_lut_mode, [&](int32_t level) {
        return std::span(tuning.basic.daylight_ratio[level][light]);
    });
    if (ratio)
        AWB_LOG(handle->log(), "[%d][AWB_CS][get_dl_bldratio]  light:%d,   dl rat by cs:%d\n", sensor_index, light,
                *ratio);
    else
        log_missing_mode(*handle, "dlp_lut_mode", tuning.dlp_lut_mode);
    return ratio.value_or(0);
}

PerLight<int32_t> csast_cal_p5_prob(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return kFullLightWeights;
    // Kept in the handle as well as returned, since the debug record reads it from there.
    handle->p5 = p5_probabilities(*handle);
    return handle->p5;
}

int32_t csast_get_light_cct_prob(uint32_t sensor_index, int32_t window)
{
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return 0;
    const auto fit = [&](const awb_cs_range_t& range, float value) {
        // A bounded range scores 0 while the front sensor is out of use, because its reading
        // cannot vouch for the light. An open range goes to membership() either way.
        return is_open(range) || handle->in_use(AWB_CS_FRONT) ? membership(range, whole(value)) : 0;
    };
    const awb_cs_light_window_t& ranges = handle->tuning.basic.light_windows[window];
    const ColorSensorReading& reading = handle->front();
    // Any factor of 0 rules the window out. Factors of 100, 50 and 80 give 40.
    return awb_div_round(
        fit(ranges.cct, reading.cct) * fit(ranges.ir_ratio, reading.ir_ratio) * fit(ranges.lux, reading.lux), 10000);
}

void csast_cal_postlight_prob(uint32_t sensor_index, int32_t light, int32_t probability)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return;
    ColorSensorState& state = handle->state;
    // In double mode the ratio is what csast_cal_double_conf last stored, so that has to run
    // first. Otherwise it is read from a curve over the front set's R value.
    const int32_t ratio =
        handle->double_mode()
            ? state.double_confidence
            : awb_interp_uniform_table(state.r_value[kFrontSet], handle->tuning.basic.neutral_gain_ratio, kTableStep);
    // The ratio scales the given probability down: 80 at a ratio of 50 becomes 40.
    state.neutral_gain_prob[light] = percent_of(probability, ratio);
    AWB_LOG(handle->log(),
            "[cs_idx:%d][AWB_CS][postlight prob] light:(%d) finalGainProb after face(%d) blending ratio(%d)  "
            "neutral_gain_prob(%d) \n",
            handle->double_mode(), light, probability, ratio, state.neutral_gain_prob[light]);
}

int32_t csast_get_postlight_prob(uint32_t sensor_index, int32_t light)
{
    // Returns what csast_cal_postlight_prob stored for the light, so that call has to come first.
    return csast_get_state(sensor_index).neutral_gain_prob[light];
}

} // namespace awb
