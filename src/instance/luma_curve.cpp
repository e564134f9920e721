#include "instance/luma_curve.h"

#include "runtime/interpolate.h"

namespace awb {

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

} // namespace awb
