// The colour temperature and tint of a gain.
#pragma once

#include "chroma_eq/tuning/calibration.h"
#include "instance/state/gains.h"

namespace awb {

/// The point and the colour temperature of a gain that is relative to StatCal. The tint is left 0.
awb_cct_info_t awb_calc_gain_cct(const awb_gain_t& gain, awb_rotation_t rotation, const awb_cct_Param& anchors);

/// Adds the two fluorescent indices of the record's point.
void awb_cct_tint(const awb_calibrate_Param& lamps, awb_cct_info_t& info);

} // namespace awb
