// The bounds that keep a host's statistics configuration inside the buffers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "hwstat/hls_view.h"
#include "hwstat/records.h"

namespace awb {

constexpr bool grid_fits(const hw_adapt_config_t& config, uint32_t platform)
{
    return config.width <= AWB_MAX_STAT_WINDOWS && config.height <= AWB_MAX_STAT_WINDOWS &&
           config.width * config.height <= hls_max_blocks(platform);
}

/// From a count of over-exposed pixels to a block's nibble.
constexpr uint32_t over_exposure_shift(const hw_adapt_config_t& config)
{
    return std::min(config.luminance_shift, 15u) + 1;
}

/// How many bits an HDR ratio adds to a level: n for a ratio above 100 x 2^(n-1) percent, up to 100 x 2^n.
constexpr uint32_t hdr_headroom_bits(uint32_t ratio)
{
    uint32_t bits = 0;
    while (uint64_t{100} << bits < ratio)
        ++bits;
    return bits;
}

} // namespace awb
