/*
 * Places a gain on the chromaticity plane, reads a colour temperature from the point's x and two
 * fluorescent indices from its y. awb_cct_tint works on the point that awb_calc_gain_cct leaves in
 * the record, so it has to run second.
 */
#include "core/output/cct.h"

#include "runtime/chroma.h"

namespace awb {
namespace {

/// -100 at `lower`, 0 at `middle` and 100 at `upper`.
int32_t tint_index(int32_t y, int32_t lower, int32_t middle, int32_t upper)
{
    // Each half has its own slope, so the middle need not be centred: with 0, 10 and 50, a y of 5
    // gives -50 and a y of 30 gives 50.
    return y < middle ? awb_interp_linear(y, lower, middle, -100, 0) : awb_interp_linear(y, middle, upper, 0, 100);
}

} // namespace

awb_cct_info_t awb_calc_gain_cct(const awb_gain_t& gain, awb_rotation_t rotation, const awb_cct_Param& anchors)
{
    awb_cct_info_t info{};
    info.point = awb_gain_to_xy(gain, rotation);
    const MiredInterpolation found = interp_mired(info.point.x, anchors.cct, anchors.x);
    info.mired_low = found.mired_low;
    info.mired_high = found.mired_high;
    info.mired = found.mired;
    info.cct = found.cct;
    return info;
}

void awb_cct_tint(const awb_calibrate_Param& lamps, awb_cct_info_t& info)
{
    // The point is relative to D65, so the lamps must be too.
    const auto y_of = [&](awb_calibration_lamp lamp) { return lamps.xy[lamp].y - lamps.xy[AWB_LAMP_D65].y; };

    info.f_upper = y_of(AWB_LAMP_TL84);
    info.f_lower = y_of(AWB_LAMP_CWF);
    info.f_middle = (info.f_upper + info.f_lower + 1) / 2;
    info.F_Idx = tint_index(info.point.y, info.f_lower, info.f_middle, info.f_upper);

    // D65 itself is the upper end here, and its y relative to itself is 0.
    info.df_upper = 0;
    info.df_lower = y_of(AWB_LAMP_DF);
    info.df_middle = (info.df_lower + 1) / 2;
    info.DF_Idx = tint_index(info.point.y, info.df_lower, info.df_middle, info.df_upper);
}

} // namespace awb
