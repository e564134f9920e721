// The frame's statistics, gathered into at most 32 x 24 parent blocks. Both generations fill and read them.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/statistics.h"
#include "runtime/gain.h"

namespace awb {

/// A value for each parent block, indexed [y][x]. A smaller grid uses the top left corner.
template <typename T>
using PerParentBlock = std::array<std::array<T, AWB_MAX_PB_NUM_X>, AWB_MAX_PB_NUM_Y>;

constexpr Rgb color_of(const awb_pb_stat_t& block)
{
    return {static_cast<int32_t>(block.R), static_cast<int32_t>(block.G), static_cast<int32_t>(block.B)};
}

constexpr void set_color(awb_pb_stat_t& block, const Rgb& color)
{
    block.R = static_cast<uint32_t>(color.r);
    block.G = static_cast<uint32_t>(color.g);
    block.B = static_cast<uint32_t>(color.b);
}

constexpr awb_xy_t point_of(const awb_pb_stat_t& block)
{
    return {block.Xr, block.Yr};
}

constexpr void set_point(awb_pb_stat_t& block, awb_xy_t point)
{
    block.Xr = point.x;
    block.Yr = point.y;
}

constexpr bool has_color(const awb_pb_stat_t& block)
{
    return block.R != 0 && block.G != 0 && block.B != 0 && block.count != 0;
}

constexpr bool is_neutral(const awb_pb_stat_t& block)
{
    return block.light < AWB_LIGHT_NUM;
}

/// Over every statistics block that was visited, whatever its light.
struct FrameSums {
    Rgb color{};
    int32_t block_count = 0;
    int32_t error_count = 0; ///< blocks that the ISP marked invalid
    awb_xy_t xy{};
};

/// Statistics blocks by their 12-bit green, four levels to a bin.
using GreenHistogram = std::array<uint32_t, 1024>;

struct ParentBlocks {
    /// Sums of 12-bit blocks at first. The per-light statistics then divide them by 16.
    PerParentBlock<awb_pb_stat_t> grid{};
    /// What a parent block holds instead when it turns out not to be neutral.
    PerParentBlock<awb_pb_stat_t> companion{};
    FrameSums frame;
    GreenHistogram histogram{};
    int32_t min_count = 0; ///< a neutral parent block has more blocks of its light than this
};

} // namespace awb
