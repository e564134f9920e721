// Rows of one percentage for each light, as the first generation and HDR white balance estimate them.
#pragma once

#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen1/estimation.h"

#define AWB_LIGHT_ROW_FORMAT " STB %3d  H %3d  WF %3d  F %3d  CWF %3d  D %3d  S %3d  DF %3d\n"
#define AWB_LIGHT_ROW(row) (row)[0], (row)[1], (row)[2], (row)[3], (row)[4], (row)[5], (row)[6], (row)[7]

namespace awb {

using LightRow = std::span<int32_t, AWB_LIGHT_NUM>;

/// Scales the row to a sum of about 100. False, and no change, when it sums to 0.
bool normalize_percent(LightRow row);

/// Takes away the shares below the tuned floor and fades in those above it.
void drop_small_shares(LightRow p0, const awb_p0_refinement_t& tuning, int32_t neutral_blocks, int32_t grid_blocks);

/// Adds `name` and the row to the frame's summary line in the sensor's log buffer.
void summarize_light_row(uint32_t sensor_index, const char* name, std::span<const int32_t, AWB_LIGHT_NUM> row);

} // namespace awb
