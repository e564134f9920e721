// The first generation's pass over its parent blocks, each of which is moved toward the network's colour.
#include <algorithm>

#include "assists/map/handle.h"
#include "hwstat/block.h"
#include "runtime/detection.h"

namespace awb {
namespace {

// Moves the red and blue of each parent block toward the network's colour, by a weight that
// multiplies several percent terms. The exposure term is a frame-wide figure that
// moonast_cal_expo_mask derives from the statistics blocks, so it has to run before the blocks are
// visited. moonast_reset_conf_map clears the tallies of a pass, and moonast_get_block_gain then
// handles one block per call: it rates the block, rewrites it in place, adds to the tallies and
// returns a reduction. Here 10000 stands for a block that is moved all the way.
constexpr int32_t kFullWeight = 10000;

/// A block that is moved all the way counts as this many statistics blocks, whatever it had.
constexpr int32_t kTargetCount = 25;

/// What decides how far a block is moved, in percent.
struct BlockTerms {
    int32_t confidence;
    int32_t light;
    int32_t distance;
    int32_t window;
    int32_t exposure;

    /// 10000 = all the way.
    int32_t combined() const
    {
        // Four terms of up to 100 multiply to at most 100,000,000, which fits 32 bits; a fifth
        // factor would not, so exposure is applied after the division. Light 80, confidence 50 and
        // 100 for the other two give 4000, and an exposure of 50 halves that to 2000.
        return percent_of(awb_div_round(light * confidence * distance * window, 10000), exposure);
    }
};

struct BlockVerdict {
    int32_t weight; ///< 10000 = all the way
    int32_t reduction;
};

bool is_badly_exposed(const awb_blk_stat_t& block, awb_bounds_t good_luma)
{
    const int32_t luma = (block.r + 2 * block.g + block.b) / 4;
    // The limits themselves count as bad. Green counts twice in the luma: 100, 200 and 60 give 560
    // / 4 = 140.
    return block_light(block) == AWB_LIGHT_INVALID || luma >= good_luma.high || luma <= good_luma.low;
}

int32_t window_term(const awb_ma_window_t& window, awb_xy_t point)
{
    if (window.enable == 0)
        return 100;
    // Each side is worth 100 at the window's edge and 0 one ramp width outside it. The sides
    // multiply, so a point halfway down two ramps gets 50 * 50 * 100 * 100 / 1,000,000 = 25.
    const int32_t left = awb_interp_linear(point.x, window.x_low - window.x_low_ramp, window.x_low, 0, 100);
    const int32_t right = awb_interp_linear(point.x, window.x_high, window.x_high + window.x_high_ramp, 100, 0);
    const int32_t top = awb_interp_linear(point.y, window.y_high + window.y_high_ramp, window.y_high, 0, 100);
    const int32_t bottom = awb_interp_linear(point.y, window.y_low, window.y_low - window.y_low_ramp, 100, 0);
    return awb_div_round(left * right * top * bottom, 1'000'000);
}

int32_t exposure_term(const moonast_handle_t& handle)
{
    const awb_ma_exposure_mask_t& mask = handle.tuning().exposure_mask;
    const int32_t light = handle.nn_info.light;
    // The light is the network's, not the block's. It indexes applies_to, so is_light has to be
    // tested before it. Where the mask does not apply, 100 leaves the weight unchanged.
    return mask.enable != 0 && is_light(light) && mask.applies_to[light] != 0 ? handle.exposure.confidence : 100;
}

BlockTerms block_terms(const moonast_handle_t& handle, int32_t index, int32_t light, awb_xy_t point)
{
    const awb_ma_tuning_t& tuning = handle.tuning();
    const awb_ma_distance_term_t& term = tuning.distance_term;
    const int32_t distance = city_distance(point, handle.nn_info.point);
    return {.confidence = handle.block_confidence[index],
            .light = is_light(light) ? handle.block_light_weights[light] : tuning.block_light_weights.outside,
            .distance = tuning.distance_term_enable ? ramp_at(distance, term.distance, {term.near_weight, 100}) : 100,
            .window = window_term(tuning.window, point),
            .exposure = exposure_term(handle)};
}

int32_t special_weight(const awb_ma_special_t& special, int32_t weight, int32_t distance)
{
    const bool scales = special.mode == AWB_MA_SPECIAL_SCALE || special.mode == AWB_MA_SPECIAL_SCALE_AND_REDUCE ||
                        special.mode == AWB_MA_SPECIAL_SCALE_AND_MISMATCH;
    // The threshold is in percent and the weight out of 10000, so a threshold of 60 leaves weights
    // below 6000 as they are.
    if (!scales || weight < special.threshold * 100)
        return weight;
    // A factor of 1024 changes nothing. With 1536, a weight of 6000 becomes 9000, while 8000 would
    // become 12000 and is capped at 10000. The scaled weight applies at the far end of the
    // distance ramp, the original one at the near end.
    const int32_t far_weight = std::min(awb_div_round(special.scale_factor * weight, 1024), kFullWeight);
    return ramp_at(distance, special.scale_distance, {weight, far_weight});
}

int32_t special_reduction(const awb_ma_special_t& special, int32_t distance, bool same_light)
{
    switch (special.mode) {
    case AWB_MA_SPECIAL_REDUCE:
    case AWB_MA_SPECIAL_SCALE_AND_REDUCE:
        return ramp_at(distance, special.reduce_distance, special.reduction);
    case AWB_MA_SPECIAL_MISMATCH:
    case AWB_MA_SPECIAL_SCALE_AND_MISMATCH:
        // All or nothing, whatever the distance: only a block whose light differs from the
        // network's is reduced.
        return same_light ? 0 : special.mismatch_reduction;
    default:
        return 0;
    }
}

BlockVerdict judge_block(const moonast_handle_t& handle, int32_t weight, int32_t light, awb_xy_t point)
{
    const awb_ma_special_t& special = handle.tuning().special;
    if (special.enable == 0 || !is_light(handle.nn_info.light))
        return {weight, 0};
    const int32_t distance = city_distance(point, handle.nn_info.point);
    // Version 1 compares the threshold unscaled: 60 is reached by a weight of 60 there, but only
    // by 6000 in other versions.
    const int32_t threshold = handle.tuning().version == 1 ? special.threshold : special.threshold * 100;
    // The reduction is decided on the incoming weight, not on the one that special_weight may have
    // raised.
    return {special_weight(special, weight, distance),
            weight >= threshold ? special_reduction(special, distance, light == handle.nn_info.light) : 0};
}

void count_features(moonast_handle_t& handle, awb_xy_t point, int32_t scene_class)
{
    for (int32_t i = 0; i < AWB_MA_FEATURE_BOXES; ++i) {
        const awb_ma_feature_box_t& box = handle.tuning().feature_boxes[i];
        // A box of class -1 accepts any scene, and a scene without a class matches any box. One
        // block can count in several boxes.
        const bool right_class =
            box.scene_class == -1 || scene_class == SA_CLASS_NONE || box.scene_class == scene_class;
        if (box.enable != 0 && right_class && window_holds({box.x_high, box.x_low, box.y_high, box.y_low}, point))
            ++handle.feature_counts[i];
    }
}

/// The colour of the light at a block's green. Only version 0 lets it differ from block to block.
Rgb target_color(const moonast_handle_t& handle, int32_t index, int32_t green)
{
    if (handle.tuning().version == 0) {
        const awb_ma_block_t& cell = handle.blocks[index];
        // Divides by the cell's green, which assist_block has already found not to be 0.
        return {awb_div_round(cell.r * green, cell.g), green, awb_div_round(cell.b * green, cell.g)};
    }
    const awb_gain_t& gain = handle.nn_info.gain;
    // The light's colour is the inverse of the gain: at a green of 200, a red gain of twice the
    // unit means a red of 100.
    return {awb_div_round(green * AWB_GAIN_UNIT, gain.r), green, awb_div_round(green * AWB_GAIN_UNIT, gain.b)};
}

void move_block(const moonast_calib_t& calib, awb_pb_stat_t& block, const Rgb& target, int32_t weight)
{
    const auto toward = [&](int32_t from, int32_t to) { return awb_interp_linear(weight, 0, kFullWeight, from, to); };
    // Green stays put, since target_color took it from this block. A red of 100 with a target of
    // 200 and a weight of 2500 becomes 125.
    const Rgb color{toward(block.R, target.r), target.g, toward(block.B, target.b)};
    const awb_xy_t point = awb_rgb_to_xy_norm(color, calib.rotation);
    block.R = color.r;
    block.B = color.b;
    // The count moves along with the colour: 5 at a weight of 5000 becomes 15.
    block.count = toward(block.count, kTargetCount);
    // Light and coordinates are derived again from the new colour so that the block's fields still
    // agree with each other.
    block.light = awb_xy_light_area(point, calib.areas.light);
    block.Xr = point.x;
    block.Yr = point.y;
}

void add_terms(LightTally& tally, const BlockTerms& terms, int32_t final_weight)
{
    tally.confidence.add(terms.confidence);
    tally.light.add(terms.light);
    tally.window.add(terms.window);
    tally.exposure.add(terms.exposure);
    tally.combined.add(terms.combined());
    // Differs from the combined weight when special_weight has scaled it.
    tally.final.add(final_weight);
}

/// The block's reduction; nothing when it was left alone.
std::optional<int32_t> assist_block(moonast_handle_t& handle, int32_t index, awb_pb_stat_t& block, int32_t scene_class)
{
    // A confidence of 0 is also the mark that moonast_get_block_gain sets on a block that was left
    // alone.
    if (!handle.active() || handle.ma_type != MapAssistType::kBlocks || handle.block_confidence[index] == 0 ||
        handle.blocks[index].g == 0)
        return std::nullopt;

    // Copied before move_block overwrites the coordinates; the terms and the verdict are based on
    // the block as it came in.
    const awb_xy_t point{block.Xr, block.Yr};
    const BlockTerms terms = block_terms(handle, index, block.light, point);
    const BlockVerdict verdict = judge_block(handle, terms.combined(), block.light, point);
    // Counted before the weight is tested, so a block that ends up not being moved still counts.
    count_features(handle, point, scene_class);
    if (verdict.weight == 0)
        return std::nullopt;

    move_block(handle.calib, block, target_color(handle, index, block.G), verdict.weight);
    handle.pass.target_points[index] = {block.Xr, block.Yr};
    // This is the light after the move. A block without a valid one has been moved and its point
    // recorded, but it enters neither the tallies nor the number of moved blocks.
    if (is_light(block.light)) {
        add_terms(handle.pass.lights[block.light], terms, verdict.weight);
        ++handle.pass.moved_blocks;
    }
    return verdict.reduction;
}

} // namespace

void moonast_cal_expo_mask(uint32_t sensor_index, const awb_blk_stat_t* blocks, int32_t columns, int32_t rows,
                           int32_t stride)
{
    moonast_handle_t* handle = active_map_assist(sensor_index);
    // Returning here leaves the exposure result of an earlier call in place.
    if (!handle || handle->tuning().exposure_mask.enable == 0 || !blocks)
        return;
    const awb_ma_exposure_mask_t& tuning = handle->tuning().exposure_mask;
    ExposureMask mask{.lv_weight = lv_curve_at(tuning.many_weight, handle->map.lv)};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column)
            mask.count += is_badly_exposed(blocks[row * stride + column], tuning.luma);
    }
    // The confidence runs from few_weight, when few blocks are badly exposed, to the weight for
    // the current light value, when many are.
    mask.confidence = ramp_at(mask.count, tuning.count, {tuning.few_weight, mask.lv_weight});
    handle->exposure = mask;
}

void moonast_reset_conf_map(uint32_t sensor_index)
{
    // Only the pass is renewed; the block confidences, feature counts and exposure sit beside it
    // in the handle and stay.
    if (moonast_handle_t* handle = active_map_assist(sensor_index))
        renew(handle->pass);
}

int32_t moonast_get_block_gain(uint32_t sensor_index, int32_t column, int32_t row, awb_pb_stat_t& block,
                               int32_t scene_class)
{
    moonast_handle_t* handle = moonast_get_handle(sensor_index);
    // A position outside the grid has no entry in the block arrays. It returns 0, the same as a
    // block that was left alone.
    if (!handle || !within({0, AWB_MA_GRID_WIDTH - 1}, column) || !within({0, AWB_MA_GRID_HEIGHT - 1}, row))
        return 0;
    const int32_t index = block_index(column, row);
    // An empty result differs from a reduction of 0: a block that was moved without a reduction
    // keeps its confidence. An inactive handle also gives an empty result, so visiting a block
    // then clears its confidence too.
    const std::optional<int32_t> reduction = assist_block(*handle, index, block, scene_class);
    // A block that was left alone once stays so until the next map.
    if (!reduction)
        handle->block_confidence[index] = 0;
    return reduction.value_or(0);
}

} // namespace awb
