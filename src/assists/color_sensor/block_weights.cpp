// The first generation's pass over its parent blocks: a block loses weight with its distance in X from what a sensor
// takes for neutral.
#include <algorithm>
#include <numeric>

#include "assists/color_sensor/handle.h"

namespace awb {
namespace {

/// The median of no blocks: so far off that no block agrees with it.
constexpr int32_t kNoMedian = 0x3F3F3F3F;

// Reorders the values it is given, so their order of arrival is lost. For an even number it takes
// the upper of the two middle values: 1, 3, 5, 9 gives index 2, hence 5.
int32_t median_of(std::span<int32_t> values)
{
    if (values.empty())
        return kNoMedian;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// `strength` is how much of the penalties is in force, in percent.
int32_t weight_at(const awb_cs_weight_set_t& set, int32_t strength, int32_t distance)
{
    // The weight left at one of the three support points. A penalty of 60 at strength 50 takes off
    // 30 and leaves 70; the clamp keeps the result within 0 to 100 even for odd tuning values.
    const auto kept = [&](int32_t i) { return 100 - std::clamp(percent_of(set.penalty[i], strength), 0, 100); };
    // Up to the first distance the weight is flat, so small deviations all count alike.
    if (distance <= set.distance[0])
        return kept(0);
    // Picks the segment to interpolate in; the distances must ascend. With distances 10, 30, 50
    // and weights 100, 70, 40, a distance of 20 lies halfway along the first segment and gives 85.
    const int32_t next = distance <= set.distance[1] ? 1 : 2;
    return awb_interp_linear(distance, set.distance[next - 1], set.distance[next], kept(next - 1), kept(next));
}

// The sensor's confidence sets how strongly the penalties act. At the low end of the ramp the
// strength is 0, so each block keeps its full 100 percent however far it lies from the sensor's
// point.
int32_t weight_by_sensor(const awb_cs_weight_set_t& set, int32_t confidence, const OneSensorState& sensor_state,
                         int32_t x)
{
    return weight_at(set, ramp_at(confidence, set.confidence, {0, 100}), gap(x, sensor_state.point.x));
}

// The percentage is 64 bits wide so that the products are too; at 100 percent, 32 bits would
// overflow from a sum of 21474837 on. The count is rounded for each block: a count of 1 at 40
// percent adds nothing, while a share of 1024 adds 410.
void add_weighted(BlockSum& total, const Rgb& sum, int32_t count, int64_t percent)
{
    total.r += awb_div_round64(percent * sum.r, 100);
    total.g += awb_div_round64(percent * sum.g, 100);
    total.b += awb_div_round64(percent * sum.b, 100);
    total.count += static_cast<int32_t>(awb_div_round64(percent * count, 100));
}

int32_t total_count(const PerLight<BlockSum>& sums)
{
    return std::accumulate(sums.begin(), sums.end(), 0,
                           [](int32_t total, const BlockSum& sum) { return total + sum.count; });
}

} // namespace

// Values beyond the room in the pass are dropped without notice. The list is emptied by the
// light-statistics event in csast_notify, so that event must come before the first value.
void csast_push_block_value(uint32_t sensor_index, int32_t x)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (handle && handle->pass.value_count < std::ssize(handle->pass.values))
        handle->pass.values[handle->pass.value_count++] = x;
}

// Call it after the last value is pushed and before the first csast_cal_block_weight, which
// compares with this reference in double mode. Mode 1 takes the median, which a few stray blocks
// hardly move; other modes take the mean.
void csast_cal_block_value_ref(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return;
    const int32_t count = handle->pass.value_count;
    const auto values = std::span(handle->pass.values).first(count);
    handle->scene_reference = handle->tuning.median_mode == 1
                                  ? median_of(values)
                                  : div_trunc(std::accumulate(values.begin(), values.end(), 0), count);
}

// The weights stay in the handle until the next call, so this must precede csast_acc_light_stat
// for each block. Without double mode only the front set gets a new weight.
void csast_cal_block_weight(uint32_t sensor_index, int32_t x)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return;
    const awb_colorsensor_Param& tuning = handle->tuning;
    const auto& [front, inverse] = handle->state.sensors;
    auto& weights = handle->block_weight;
    weights[kFrontSet] = weight_by_sensor(tuning.basic.front_weights, handle->state.confidence, front, x);
    if (handle->double_mode()) {
        weights[kInverseSet] = weight_by_sensor(tuning.inverse_weights, handle->inverse_confidence, inverse, x);
        // The scene's reference has no confidence of its own, so its penalties act in full.
        weights[kSceneSet] = weight_at(tuning.scene_weights, 100, gap(x, handle->scene_reference));
    }
}

// Keeps an unweighted total beside the weighted ones, since csast_cal_r_value needs both. An
// invalid light is ignored before it can serve as an index.
void csast_acc_light_stat(uint32_t sensor_index, int32_t light, const Rgb& sum, int32_t count)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle || !is_light(light))
        return;
    add_weighted(handle->pass.plain[light], sum, count, 100);
    for (int32_t set = 0; set < handle->weight_sets(); ++set)
        add_weighted(handle->pass.weighted[set][light], sum, count, handle->block_weight[set]);
}

// Turns counts in 1024ths into whole blocks: 2600 becomes 3. Call it once for each light after the
// last block, as a second call would divide again. The colour sums stay as they are, and the light
// must be a valid index.
void csast_norm_light_stat(uint32_t sensor_index, int32_t light)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    if (!handle)
        return;
    const auto to_blocks = [](BlockSum& sum) { sum.count = awb_shift_round(sum.count, 10); };
    to_blocks(handle->pass.plain[light]);
    for (int32_t set = 0; set < handle->weight_sets(); ++set)
        to_blocks(handle->pass.weighted[set][light]);
}

// The share of the blocks that survives the weighting, over all lights: 150 of 200 gives 75
// percent. Plain and weighted counts must be in the same unit, so either all lights are normalised
// by now or none.
void csast_cal_r_value(uint32_t sensor_index)
{
    csast_handle_t* handle = csast_get_handle(sensor_index);
    for (int32_t set = 0; handle && set < handle->weight_sets(); ++set) {
        int32_t& r_value = handle->state.r_value[set];
        r_value = awb_div_round(100 * total_count(handle->pass.weighted[set]), total_count(handle->pass.plain));
        AWB_LOG(handle->log(), "[%d][cs_idx:%d][AWB_CS] r_value:%d \n", sensor_index, set, r_value);
    }
}

// Shows the front sensor's set only, even in double mode.
void csast_print_light_sum(uint32_t sensor_index)
{
    const csast_handle_t* handle = csast_get_handle(sensor_index);
    for (int32_t light = 0; handle && light < AWB_LIGHT_NUM; ++light) {
        const BlockSum& plain = handle->pass.plain[light];
        const BlockSum& weighted = handle->pass.weighted[kFrontSet][light];
        AWB_LOG(handle->log(), "[%d][AWB_CS][print original sum]  light:%d,  org R G B [%ld %ld %ld] blknm:%d\n",
                sensor_index, light, plain.r, plain.g, plain.b, plain.count);
        AWB_LOG(handle->log(), "[%d][AWB_CS][print filtered sum]  light:%d,  new R G B [%ld %ld %ld] blknm:%d\n",
                sensor_index, light, weighted.r, weighted.g, weighted.b, weighted.count);
    }
}

} // namespace awb
