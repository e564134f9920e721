// What the assists do with a frame's blocks before the lights are estimated.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"

namespace awb {

struct awb_inst_t;

/// Rebuilds the face mask, so that skin is not taken for a warm light.
void mask_faces(awb_inst_t& inst);

/// Has the face module measure the faces and predict the light from them.
void measure_faces(awb_inst_t& inst);

/// Gives the colour sensor's gain the preference of its light.
void cs_apply_prefer_color(awb_inst_t& inst);

/// For a parent block of 8-bit sums. Returns how much less it is to count, on the scale of kFullReduction.
int32_t show_block_to_sun_assist(uint32_t sensor_index, int32_t x, int32_t y, const awb_pb_stat_t& block);

} // namespace awb
