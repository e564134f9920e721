/*
 * Runs gather_multi_wb_blocks over a uniform frame and reads the green histogram and the grid of
 * parent blocks that it leaves in the instance. As every block is alike, one bin holds the whole
 * count, and a switch, gain or margin shows as a move to another bin or a smaller count.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/statistics/block_walk.h"

namespace awb {
namespace {

/// 32 x 24 parent blocks of 16 blocks, each with a green of 2000.
class BlockWalkTest : public testing::Test {
protected:
    BlockWalkTest()
    {
        inst.window.config.win_num_x = 128;
        inst.window.config.win_num_y = 96;
        inst.working_buf.blocks = std::make_unique<BlockArray>();
        inst.working_buf.blocks->fill({1000, 2000, 500, AWB_LIGHT_D});
    }

    // A bin spans four levels, so a green of 2000 is counted in bin 500 and 4095 in bin 1023. Each
    // walk starts the histogram afresh, so repeated calls do not add up.
    uint32_t counted_at(int green)
    {
        gather_multi_wb_blocks(inst, false);
        return inst.parent_blocks.histogram[green / 4];
    }

    std::unique_ptr<awb_inst_t> storage = std::make_unique<awb_inst_t>();
    awb_inst_t& inst = *storage;
};

TEST_F(BlockWalkTest, TheHistogramIsLeftToTheHostOnlyWhereItsOwnServes)
{
    EXPECT_EQ(counted_at(2000), 128u * 96);
    // A valid histogram from the host replaces this one, unless the tuning asks for its own or the
    // platform is V8_0, as the next steps show.
    inst.host_statistics.ae_hist_valid = 1;
    EXPECT_EQ(counted_at(2000), 0u);
    inst.tuning.hdr.hdrconfig.use_own_histogram = 1;
    EXPECT_EQ(counted_at(2000), 128u * 96);
    inst.tuning.hdr.hdrconfig.use_own_histogram = 0;
    inst.host.isp_platform = HW_ADAPT_PLF_V8_0;
    EXPECT_EQ(counted_at(2000), 128u * 96);
}

TEST_F(BlockWalkTest, TheHistogramUndoesTheMidtoneGain)
{
    inst.tuning.misc.fullbit_en = inst.tuning.misc.divid_hdr = inst.tuning.misc.apply_midtone_gain = 1;
    // A gain of 1024 stands for one, so 2048 brings 2000 down to 1000. A gain of 1 would give
    // 2048000, which is held at 4095. Prescaled statistics are left at 2000.
    inst.frame.midtone_gain = 2048;
    EXPECT_EQ(counted_at(1000), 128u * 96);
    inst.frame.midtone_gain = 1;
    EXPECT_EQ(counted_at(4095), 128u * 96);
    inst.host_statistics.prescaled = 1;
    EXPECT_EQ(counted_at(2000), 128u * 96);
}

TEST_F(BlockWalkTest, AStrobeFrameLeavesItsMarginsOut)
{
    inst.frame.strobe_fired = 1;
    inst.tuning.misc.strobe_crop_x = 2;
    // A negative margin counts as none. Two parent columns go at each side, so 28 of 32 remain,
    // over all 24 rows, with 16 blocks each.
    inst.tuning.misc.strobe_crop_y = -5;
    gather_multi_wb_blocks(inst, true);
    EXPECT_EQ(inst.parent_blocks.histogram[500], 28u * 24 * 16);
    EXPECT_EQ(color_of(inst.parent_blocks.grid[0][1]), (Rgb{0, 0, 0}));
    EXPECT_EQ(color_of(inst.parent_blocks.grid[0][2]), (Rgb{1000, 2000, 500}));

    // A margin larger than the grid leaves no block to count.
    inst.tuning.misc.strobe_crop_y = 1000;
    EXPECT_EQ(counted_at(2000), 0u);
}

} // namespace
} // namespace awb
