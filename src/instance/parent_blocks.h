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

/// A rectangle of blocks. The ends are not included.
struct BlockRegion {
    int32_t x_begin = 0;
    int32_t x_end = 0;
    int32_t y_begin = 0;
    int32_t y_end = 0;
};

/// Calls `visit(x, y)` for each block, row by row.
template <typename Visitor>
void for_each_block(const BlockRegion& region, Visitor visit)
{
    for (int32_t y = region.y_begin; y < region.y_end; ++y) {
        for (int32_t x = region.x_begin; x < region.x_end; ++x)
            visit(x, y);
    }
}

template <typename Visitor>
void for_each_parent_block(awb_pb_config_t grid, Visitor visit)
{
    for_each_block({0, grid.num_x, 0, grid.num_y}, visit);
}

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

/// Turns a sum of 12-bit blocks into one of 8-bit blocks.
constexpr Rgb to_8_bit(const Rgb& sum)
{
    return per_channel(sum, [](int32_t value) { return (value + 8) >> 4; });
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

    void clear()
    {
        grid = {};
        companion = {};
        frame = {};
        histogram = {};
    }
};

} // namespace awb
