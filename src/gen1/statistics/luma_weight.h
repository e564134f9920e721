// How much a parent block counts by its brightness.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/statistics.h"
#include "chroma_eq/tuning/gen1.h"
#include "instance/luma_curve.h"

namespace awb {

/// The perceived brightness of each 8-bit level.
using BrightnessTable = std::array<uint8_t, 256>;

/// Reads the tuned curve off at every level, so that a frame only looks it up.
BrightnessTable make_brightness_table(const awb_pbweight_Param& tuning);

struct LumaWeight {
    int32_t color = 0; ///< in its light's colour; it also makes up for the block's level
    int32_t count = 0; ///< in its light's probability

    /// Both times `factor`, of which 32 is 1.0.
    LumaWeight scaled(int32_t factor) const { return {(factor * color) >> 5, (factor * count) >> 5}; }
};

/// For a neutral parent block of 8-bit sums.
LumaWeight luma_weight(const awb_pbweight_Param& tuning, const BrightnessTable& brightness,
                       const LumaCurve& frame_curve, const awb_pb_stat_t& block);

} // namespace awb
