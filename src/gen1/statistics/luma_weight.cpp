/*
 * Weighs a parent block by its brightness, with one weight for its colour and another for its
 * count. The proportional mode uses the same weight for both; the other modes read a curve at the
 * perceived brightness, which comes from the table that `make_brightness_table` builds.
 */
#include "gen1/statistics/luma_weight.h"

#include "instance/parent_blocks.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kMaxLevel = 255;
constexpr int32_t kMinLevel = 4; ///< darker blocks are mostly noise, and are not lifted any further
constexpr int32_t kMaxWeight = 32;

} // namespace

BrightnessTable make_brightness_table(const awb_pbweight_Param& tuning)
{
    BrightnessTable table{};
    for (int32_t level = 0; level <= kMaxLevel; ++level)
        table[level] = static_cast<uint8_t>(awb_interp_uniform_table(level, tuning.brightness, AWB_LUMA_CURVE_STEP));
    return table;
}

LumaWeight luma_weight(const awb_pbweight_Param& tuning, const BrightnessTable& brightness,
                       const LumaCurve& frame_curve, const awb_pb_stat_t& block)
{
    const Rgb color = color_of(block);
    const int32_t channel_sum = awb_div_round(color.r + color.g + color.b, block.count);
    if (tuning.mode == AWB_LUMA_WEIGHT_PROPORTIONAL) {
        const int32_t weight = proportional_luma_weight(tuning, channel_sum);
        return {weight, weight};
    }
    const int32_t level = awb_clamp(awb_div_round(channel_sum, 3), 0, kMaxLevel);
    const auto curve = tuning.mode == AWB_LUMA_WEIGHT_BY_LIGHT ? luma_curve_of_light(tuning, block.light) : frame_curve;
    // At least 1, so that no level drops a block altogether.
    const int32_t weight =
        awb_clamp(awb_interp_uniform_table(brightness[level], curve, AWB_LUMA_CURVE_STEP), 1, kMaxWeight);
    // Dividing by the level evens the blocks out: weight 32 gives 64 at level 128, but 128 at
    // level 64.
    return {awb_div_round(256 * weight, std::max(level, kMinLevel)), weight};
}

} // namespace awb
