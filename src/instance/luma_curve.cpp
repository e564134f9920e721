/*
 * Gives the luminance weights for the three weighting modes. Two of them read the same weight
 * rows, which stand for light values in one mode and for groups of lights in the other.
 */
#include "instance/luma_curve.h"

#include <algorithm>

#include "runtime/interpolate.h"

namespace awb {

LumaCurve luma_curve_at(const awb_pbweight_Param& tuning, int32_t light_value)
{
    LumaCurve curve{};
    if (tuning.mode != AWB_LUMA_WEIGHT_BY_LV)
        return curve;
    // Picks the segment between two of three tuned points. With points 20, 60 and 100, a light
    // value of 80 blends rows 1 and 2, and 60 itself already belongs to the upper segment.
    const int32_t low = light_value >= tuning.lv_points[1] ? 1 : 0;
    const int32_t high = low + 1;
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = awb_interp_linear(light_value, tuning.lv_points[low], tuning.lv_points[high], tuning.weight[low][i],
                                     tuning.weight[high][i]);
    return curve;
}

// The span points into the tuning, so it must not outlive it.
std::span<const int32_t> luma_curve_of_light(const awb_pbweight_Param& tuning, uint32_t light)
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

int32_t proportional_luma_weight(const awb_pbweight_Param& tuning, int32_t channel_sum)
{
    // The tuning is not trusted with a shift that an int32_t does not allow.
    constexpr int32_t kLargestShift = 31;
    // The 1 keeps a dark block from weighing nothing: with shift 4, a sum of 10 gives 1 and a sum
    // of 100 gives 7.
    return (channel_sum >> std::clamp(tuning.shift, 0, kLargestShift)) + 1;
}

} // namespace awb
