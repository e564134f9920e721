// The run: follows the map's colour over time and says how far each block of it is to be trusted.
#include "assists/map/handle.h"

namespace awb {
namespace {

/// The confidence goes as much of its way as the red gain does, so it stands still while that does.
moonast_nn_info_t approach(const moonast_nn_info_t& previous, const moonast_nn_info_t& target,
                           const awb_ma_smoothing_t& smoothing)
{
    // A target of low confidence is followed more slowly. With a confidence_range of 40, the
    // weight runs from 60 at confidence 0 to 100 at confidence 100, so a confidence of 50 gives
    // 80.
    const int32_t weight = awb_interp_linear(target.confidence, 0, 100, 100 - smoothing.confidence_range, 100);
    // Speed and weight are both percentages, hence the range up to 10000. A speed of 50 with a
    // weight of 80 makes 4000, which is 40 percent of the way to the target gain.
    const awb_gain_t gain = awb_interp_gain(smoothing.speed * weight, 0, 10000, previous.gain, target.gain);
    // The share that the red gain has covered is applied to the confidence. If red goes from 1000
    // to 1400 on its way to 2000, a confidence heading from 50 to 80 gains 30 * 400 / 1000 = 12
    // and becomes 62.
    const auto moved = static_cast<int32_t>(gain.r - previous.gain.r);
    const auto way = static_cast<int32_t>(target.gain.r - previous.gain.r);
    return {.gain = gain,
            .confidence = previous.confidence + awb_div_round((target.confidence - previous.confidence) * moved, way)};
}

void ma_cal_smooth(moonast_handle_t& handle, uint32_t speed_mode)
{
    const awb_ma_smoothing_t& smoothing = handle.tuning().smoothing;
    const moonast_nn_info_t& target = handle.map.nn_info_target;
    moonast_nn_info_t& info = handle.nn_info;
    // Smoothing needs an earlier result to start from, so the first run takes the target as it is.
    // So does a run with smoothing disabled, with another speed mode or with an older tuning.
    if (handle.has_run && smoothing.enable != 0 && speed_mode == 1 && handle.tuning().version >= kVersionSmoothing) {
        info = approach(info, target, smoothing);
        AWB_LOG(handle.log(), "nn_info_smooth!");
    } else {
        info = target;
        AWB_LOG(handle.log(), "nn_info_not_smooth!");
    }
    // approach fills in just the gain and the confidence. What else belongs to the new gain has to
    // be settled here, before ma_get_confidencemap reads the light from it.
    locate_gain(handle.calib, info);
    handle.has_run = true;
    AWB_LOG(handle.log(), "[%d][%s] smooth: %d %d %d nn_info_target:(%d, %d, %d)(%d) nn_info:(%d, %d, %d)(%d)\n",
            handle.sensor_index, __func__, smoothing.enable, smoothing.speed, smoothing.confidence_range, target.gain.r,
            target.gain.g, target.gain.b, target.confidence, info.gain.r, info.gain.g, info.gain.b, info.confidence);
}

// The light is checked before it is used as an index. One that is not a valid light gets the fixed
// outside weight, whatever the light value.
int32_t weight_of(const awb_ma_light_weights_t& weights, int32_t light, int32_t lv)
{
    return is_light(light) ? lv_curve_at(weights.by_light[light], lv) : weights.outside;
}

void add_rating(ConfidenceTally& tally, const MapSummary& rating)
{
    tally.c1_gluma.add(rating.c1_gluma);
    tally.green.add(rating.mean_green);
    tally.c2_var.add(rating.c2_var);
    tally.variance.add(rating.mean_variance);
    tally.c3_dist.add(rating.c3_dist);
    tally.distance.add(rating.mean_distance);
}

// Scores each block on its own green, variance and distance, and tallies every rating. Distances
// are taken from the target's point, not from the smoothed result.
void rate_blocks_singly(moonast_handle_t& handle)
{
    const awb_ma_tuning_t& tuning = handle.tuning();
    handle.for_each_block([&](int32_t i) {
        const int32_t distance = city_distance(handle.block_points[i], handle.map.nn_info_target.point);
        const MapSummary rating = rate_map(tuning, handle.blocks[i].g, handle.blocks[i].variance, distance);
        // Three scores reach 1,000,000 at most, and a percentage weight on top still fits 32 bits.
        // Scores of 100, 50 and 80 make 400000; with a weight of 50 that is 20,000,000, which the
        // division brings to 20.
        const int32_t product = rating.c1_gluma * rating.c2_var * rating.c3_dist;
        handle.block_confidence[i] = awb_div_round(product * handle.tally.nn_light_weight, 1'000'000);
        if (tuning.version >= kVersionEqvWeights)
            handle.light_confidence[i] = awb_div_round(product * handle.tally.eqv_light_weight, 1'000'000);
        add_rating(handle.tally, rating);
    });
}

// Gives every block the same confidence, taken from the smoothed result, so the blocks follow the
// smoothing too. The tally receives one rating, that of the whole map.
void rate_blocks_alike(moonast_handle_t& handle)
{
    handle.block_confidence.fill(percent_of(handle.nn_info.confidence, handle.tally.nn_light_weight));
    handle.light_confidence.fill(percent_of(handle.nn_info.confidence, handle.tally.eqv_light_weight));
    add_rating(handle.tally, handle.summary);
}

void ma_get_confidencemap(moonast_handle_t& handle)
{
    const awb_ma_tuning_t& tuning = handle.tuning();
    const int32_t lv = handle.map.lv;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        handle.block_light_weights[light] = weight_of(tuning.block_light_weights, light, lv);

    // Older tunings do not smooth, so there this is the light of the map itself.
    const int32_t light = handle.nn_info.light;
    // The assignment replaces the whole tally, which clears what the last run collected. It must
    // come before the rating, since both ways of rating read their weights from the tally and add
    // to it.
    handle.tally = {.nn_light_weight = weight_of(tuning.c4_nn_light_wt, light, lv),
                    .eqv_light_weight = weight_of(tuning.eqv_weight.light_weights, light, lv)};
    if (tuning.version >= kVersionSmoothing)
        rate_blocks_alike(handle);
    else
        rate_blocks_singly(handle);

    AWB_LOG(handle.log(), "[%d][%s] illu_thr:(%d,%d) var_thr:(%d,%d) dist:(%d,%d) c4_nn_light_wt:%d\n",
            handle.sensor_index, __func__, tuning.illu_thr.low, tuning.illu_thr.high, tuning.var_thr.low,
            tuning.var_thr.high, tuning.dist.low, tuning.dist.high, handle.tally.nn_light_weight);
}

// The debug record gets pointers into the handle, not copies, so it shows later changes and is
// valid only as long as the handle lives. Width and height are those of the full arrays, which a
// reader needs for stepping from row to row, not the rows and columns in use.
void publish_grids(moonast_handle_t& handle)
{
    awb_ma_debug_t& debug = handle.debug;
    debug.block_points = handle.block_points.data();
    debug.target_points = handle.pass.target_points.data();
    debug.blocks = handle.blocks.data();
    debug.block_lights = handle.block_lights.data();
    debug.width = AWB_MA_GRID_WIDTH;
    debug.height = AWB_MA_GRID_HEIGHT;
}

} // namespace

void moonast_run(uint32_t sensor_index, uint32_t speed_mode)
{
    // Without a handle or a newly taken map, nothing is touched and the results of the previous
    // run stay in place.
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle || !take_posted_map(*handle))
        return;
    handle->pass.lights = {};
    handle->pass.moved_blocks = 0;
    handle->feature_counts = {};
    handle->eqv_w = {};

    // Each step feeds the next: the first sets the confidence of the target, the second moves the
    // result towards that target, and the third spreads the result's confidence and light weights
    // over the blocks.
    ma_get_resized_mapinfo(*handle);
    ma_cal_smooth(*handle, speed_mode);
    ma_get_confidencemap(*handle);
    publish_grids(*handle);
}

} // namespace awb
