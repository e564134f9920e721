// Sync by calibration: the master's white point is carried over to the slave between lights that both were measured
// under. It needs no statistics, and knows nothing of what either camera sees.
#pragma once

#include "sync/pair/core_state.h"

namespace awb {

/// The slave's gain, with G = 512, for the light that `master_gain` neutralises on the master.
awb_gain_t SyncAwbCCTMethod(const awbsync_core_state_t& core, const awb_gain_t& master_gain);

/// The point of the white that `gain` neutralises, and the way back. They go by ratios and not by levels, so they round
/// otherwise than awb_gain_to_xy and awb_xy_to_gain.
awb_xy_t gainToRotXY(const awb_gain_t& gain, awb_rotation_t rotation);
awb_gain_t rotXYToGain(awb_xy_t point, awb_rotation_t rotation);

} // namespace awb
