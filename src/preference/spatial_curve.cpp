/*
 * Picks a point by light value: the high point above the upper knee, a blend between the knees,
 * and below them whatever the mode selects.
 */
#include "preference/spatial_curve.h"

#include "runtime/interpolate.h"

namespace awb {

awb_xy_t prefV2_interp_gain(SpatialPoints points, int32_t light_value, int32_t light, const SpatialCurve& curve)
{
    const bool greenish = light == AWB_LIGHT_CWF || light == AWB_LIGHT_DF;
    const awb_xy_t low = points[greenish ? AWB_SPAT_LOW_CWF_DF : AWB_SPAT_LOW];
    const awb_xy_t high = points[greenish ? AWB_SPAT_HIGH_CWF_DF : AWB_SPAT_HIGH];
    // Crossed knees, such as low 900 and high 600, both count as 600.
    const int32_t lower_knee = std::min(curve.knees.low, curve.knees.high);

    if (light_value > curve.knees.high)
        return high;
    if (light_value >= lower_knee)
        return awb_interp_xy(light_value, lower_knee, curve.knees.high, low, high);
    switch (curve.mode) {
    case AWB_SPATIAL_HOLD:
        return low;
    case AWB_SPATIAL_TEMPORAL:
        return points[AWB_SPAT_TEMPORAL];
    default:
        // Ending no later than the lower knee avoids a jump where the next band starts from the
        // low point.
        return awb_interp_xy(light_value, 0, std::min(lower_knee, curve.dark_knee), points[AWB_SPAT_TEMPORAL], low);
    }
}

} // namespace awb
