// The light that a face's colour implies, from the tuning's LUTs.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Blends four pairs of LUTs: the common pair with the race's by `race_conf`, and the two sides by the handle's assist
/// value. Both blends extrapolate.
face_v2_lut_eval_t face_awb_v2_eval_lut(const face_v2_handle_t& handle, awb_xy_t face_xy, int32_t race_idx,
                                        int32_t race_conf);

/// The index of a race's LUT pairs and of its group; 0 for no race.
constexpr int32_t group_of_race(int32_t race_idx)
{
    return race_idx == AWB_FACE_RACE_NONE ? 0 : race_idx + 1;
}

} // namespace awb
