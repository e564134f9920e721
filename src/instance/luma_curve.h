// The tuned curves from a block's brightness to its weight.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen1.h"

namespace awb {

using LumaCurve = std::array<int32_t, AWB_LUMA_CURVE_POINTS>;

/// The weights for a frame at this light value; all 0 unless the mode is AWB_LUMA_WEIGHT_BY_LV.
LumaCurve luma_curve_at(const awb_pbweight_Param& tuning, int32_t light_value);

/// The weights of AWB_LUMA_WEIGHT_BY_LIGHT.
std::span<const int32_t> luma_curve_of_light(const awb_pbweight_Param& tuning, uint32_t light);

/// The weight of AWB_LUMA_WEIGHT_PROPORTIONAL, for a block whose three channels sum to `channel_sum`.
int32_t proportional_luma_weight(const awb_pbweight_Param& tuning, int32_t channel_sum);

} // namespace awb
