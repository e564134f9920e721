// What the map says about the first generation's light probabilities and its output gain.
#include <numeric>

#include "assists/map/handle.h"
#include "runtime/detection.h"

namespace awb {
namespace {

/// The confidence of the map's blocks, summed by the light that they show.
PerLight<int32_t> confidence_by_light(const moonast_handle_t& handle)
{
    PerLight<int32_t> sums{};
    handle.for_each_block([&](int32_t i) {
        const int32_t confidence = handle.light_confidence[i];
        // The shares are in 1/1024: a block of confidence 80 with a share of 512 in one light adds
        // 512 * 80 / 1024 = 40 to it.
        const LightWeights shares = awb_xy_light_weights(handle.calib.light_weights, handle.block_points[i]);
        if (shares.total != 0) {
            for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
                sums[light] += awb_shift_round(shares.weights[light] * confidence, 10);
        } else if (is_light(handle.block_lights[i])) {
            // A block whose point gets no shares gives its whole confidence to its own light. The
            // is_light test keeps the index inside `sums`.
            sums[handle.block_lights[i]] += confidence;
        }
    });
    return sums;
}

PerLight<int32_t> equivalent_weights(const moonast_handle_t& handle)
{
    const awb_ma_eqv_weight_t& tuning = handle.tuning().eqv_weight;
    if (tuning.enable == 0 || !handle.active() || handle.tuning().version < kVersionEqvWeights)
        return kFullLightWeights;

    const PerLight<int32_t> sums = confidence_by_light(handle);
    const int32_t total = std::accumulate(sums.begin(), sums.end(), 0);
    const int32_t blocks = handle.block_count();
    // Scaling the bounds by the block count compares the mean confidence without dividing `total`.
    // The base falls from 100 at the low bound to the floor at the high one, so a confident map
    // takes more from the lights that it does not show.
    const int32_t base =
        awb_interp_linear(total, blocks * tuning.confidence.low, blocks * tuning.confidence.high, 100, tuning.floor);
    PerLight<int32_t> weights;
    // Each light gets back its part of what the base took away. With a base of 60, a light that
    // holds a quarter of the sum keeps 60 + 40 / 4 = 70, and one that the map does not show keeps
    // 60.
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        weights[light] = base + awb_div_round((100 - base) * sums[light], total);
    return weights;
}

int32_t feature_weight(const awb_ma_feature_box_t& box, int32_t count, int32_t lv)
{
    // Two ramps share middle_weight: dark to middle up to bright_lv.low, middle to bright above
    // it.
    const int32_t lv_weight = lv <= box.bright_lv.low
                                  ? ramp_at(lv, box.dark_lv, {box.dark_weight, box.middle_weight})
                                  : ramp_at(lv, box.bright_lv, {box.middle_weight, box.bright_weight});
    return percent_of(ramp_at(count, box.count, box.count_weight), lv_weight);
}

} // namespace

PerLight<int32_t> moonast_get_light_eqv_weight(uint32_t sensor_index)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return kFullLightWeights;
    // Kept in the handle because write_pass copies it into the debug record later.
    handle->eqv_w = equivalent_weights(*handle);
    return handle->eqv_w;
}

awb_gain_t moonast_get_feature_gain(uint32_t sensor_index, const awb_gain_t& gain)
{
    const moonast_handle_t* handle = active_map_assist(sensor_index);
    // Posting makes the assist active, but only a run gives it a gain to move to.
    if (!handle || !handle->has_run)
        return gain;
    const awb_gain_t& target = handle->nn_info.gain;
    awb_gain_t result = gain;
    for (int32_t i = 0; i < AWB_MA_FEATURE_BOXES; ++i) {
        const awb_ma_feature_box_t& box = handle->tuning().feature_boxes[i];
        if (box.enable == 0)
            continue;
        // Each box starts from the input, so the last one decides.
        const int32_t weight = feature_weight(box, handle->feature_counts[i], handle->map.lv);
        // Weight 0 gives the input gain and 100 the network's.
        result = awb_interp_gain(weight, 0, 100, gain, target);
        AWB_LOG(handle->log(),
                "[%d][%s] extra_id:%d, gain_in:(%d,%d,%d), nn_gain:(%d,%d,%d) gain_out:(%d,%d,%d), wt:%d\n",
                sensor_index, __func__, i, gain.r, gain.g, gain.b, target.r, target.g, target.b, result.r, result.g,
                result.b, weight);
    }
    return result;
}

} // namespace awb
