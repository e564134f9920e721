// What both generations need to gather the working buffer's blocks into parent blocks.
#pragma once

#include <algorithm>
#include <cstdint>

#include "hwstat/block.h"
#include "instance/instance.h"

namespace awb {

constexpr Rgb color_of(const awb_blk_stat_t& block)
{
    return {block.r, block.g, block.b};
}

/// The parent blocks that count in this frame: the grid, less its margins while the strobe fires.
BlockRegion estimate_region(const awb_inst_t& inst);

/// The converted statistics by parent block. The instance must have its working buffer.
class BlockWalk {
public:
    explicit BlockWalk(const awb_inst_t& inst)
        : blocks_(*inst.working_buf.blocks), grid_(inst.window.grid()), stride_(inst.window.config.win_num_x)
    {
    }

    /// Calls `visit(block, index)` for each statistics block of the parent block at (`x`, `y`).
    template <typename Visitor>
    void for_each_child(int32_t x, int32_t y, Visitor visit) const
    {
        const int32_t width = grid_.filter_x;
        const int32_t height = grid_.filter_y;
        for_each_block({x * width, (x + 1) * width, y * height, (y + 1) * height}, [&](int32_t column, int32_t row) {
            const int32_t index = row * stride_ + column;
            visit(blocks_[index], index);
        });
    }

    /// The blocks of all parent blocks that the ISP marked as unusable.
    int32_t count_invalid() const;

    int32_t children() const { return grid_.filter_x * grid_.filter_y; }

private:
    const BlockArray& blocks_;
    awb_pb_config_t grid_;
    int32_t stride_;
};

/// Fills the instance's green histogram, in which HDR white balance searches its nodes.
class GreenCounter {
public:
    /// Clears the histogram.
    explicit GreenCounter(awb_inst_t& inst);

    /// Does nothing in a frame for which the host's exposure histogram is searched instead.
    void add(const awb_blk_stat_t& block) const
    {
        if (bins_)
            ++(*bins_)[std::min<uint64_t>(scale_ * block.g >> 12, bins_->size() - 1)];
    }

private:
    GreenHistogram* bins_;
    uint64_t scale_; ///< 1024 = 1.0
};

/// The third stage of a custom multi-WB run: the histogram and, `with_grid`, parent blocks that are the 8-bit sums of
/// all their blocks and have light code 0.
void gather_multi_wb_blocks(awb_inst_t& inst, bool with_grid);

/// The blocks that a parent block must exceed to be neutral: half of its valid ones, or `tuned` if that is more.
int32_t neutral_block_minimum(const awb_inst_t& inst, int32_t tuned);

/// The line on the frame sums that automatic test tools read.
void log_frame_sums(const awb_inst_t& inst);

/// The line on a light that has parent blocks.
void log_light_stat(const awb_inst_t& inst, int32_t light);

} // namespace awb
