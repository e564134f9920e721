// Finds blue sky: a colour that fills the brightest border of the frame and is missing from another.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/statistics.h"
#include "gen1/statistics/block_sample.h"

namespace awb {

/// A third of the grid along its left, right, top or bottom edge.
struct SkyBand {
    PointSum sky; ///< the parent blocks of the sky's colour
    int32_t block_count = 0;
    int32_t blue_sum = 0; ///< of the levels of all its parent blocks
};

struct SkyResult {
    int32_t weight = 0;     ///< percent
    int32_t confidence = 0; ///< the same before it is faded in
    int32_t fullest_band = 0;
    int32_t bluest_band = 0;
    awb_xy_t point{}; ///< of the sky in the fullest band
};

struct Sky {
    std::array<SkyBand, 4> bands{};
    SkyResult result;
    FadeCounter counter;
};

inline bool sky_enabled(const awb_sky_Param& tuning)
{
    return static_cast<uint8_t>(tuning.enable) == 1;
}

/// Counts the parent block at (`x`, `y`) toward every band that it lies in.
void add_to_sky_bands(Sky& sky, const awb_sky_Param& tuning, awb_pb_config_t grid, int32_t x, int32_t y,
                      const BlockSample& sample, int32_t blue_level);

/// Judges the bands. `at_once` skips the fading over time.
void detect_sky(Sky& sky, const awb_sky_Param& tuning, int32_t grid_blocks, int32_t light_value, bool at_once);

} // namespace awb
