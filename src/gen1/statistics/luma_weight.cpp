#include "gen1/statistics/luma_weight.h"

#include "instance/parent_blocks.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kMaxLevel = 255;
constexpr int32_t kMinLevel = 4; ///< darker blocks are mostly noise, and are not lifted any further
constexpr int32_t kMaxWeight = 32;

std::span<const int32_t> curve_of_light(const awb_pbweight_Param& tuning, uint32_t light)
{
    switch (light) {
    case AWB_LIGHT_T:
    case AWB_LIGHT_WF:
        return tuning.weight[0];
    case AWB_LIGHT_F:
    case AWB_LIGHT_CWF:
        return tuning.weight[1];
    default:
        return tuning.weight[2];
    }
}

} // namespace

BrightnessTable make_brightness_table(const awb_pbweight_Param& tuning)
{
    BrightnessTable table{};
    for (int32_t level = 0; level <= kMaxLevel; ++level)
        table[level] = static_cast<uint8_t>(awb_interp_uniform_table(level, tuning.brightness, AWB_LUMA_CURVE_STEP));
    return table;
}

LumaCurve luma_curve_at(const awb_pbweight_Param& tuning, int32_t light_value)
{
    LumaCurve curve{};
    if (tuning.mode != AWB_LUMA_WEIGHT_BY_LV)
        return curve;
    const int32_t low = light_value >= tuning.lv_points[1] ? 1 : 0;
    const int32_t high = low + 1;
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = awb_interp_linear(light_value, tuning.lv_points[low], tuning.lv_points[high], tuning.weight[low][i],
                                     tuning.weight[high][i]);
    return curve;
}

LumaWeight luma_weight(const awb_pbweight_Param& tuning, const BrightnessTable& brightness,
                       const LumaCurve& frame_curve, const awb_pb_stat_t& block)
{
    const Rgb color = color_of(block);
    const int32_t channel_sum = awb_div_round(color.r + color.g + color.b, block.count);
    if (tuning.mode == AWB_LUMA_WEIGHT_PROPORTIONAL) {
        const int32_t weight = (channel_sum >> awb_clamp(tuning.shift, 0, 31)) + 1;
        return {weight, weight};
    }
    const int32_t level = awb_clamp(awb_div_round(channel_sum, 3), 0, kMaxLevel);
    const auto curve = tuning.mode == AWB_LUMA_WEIGHT_BY_LIGHT ? curve_of_light(tuning, block.light) : frame_curve;
    const int32_t weight =
        awb_clamp(awb_interp_uniform_table(brightness[level], curve, AWB_LUMA_CURVE_STEP), 1, kMaxWeight);
    return {awb_div_round(256 * weight, std::max(level, kMinLevel)), weight};
}

} // namespace awb
