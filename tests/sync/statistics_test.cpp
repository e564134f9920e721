/*
 * Checks the slave gain that is derived by comparing the block statistics of both cameras. The
 * fixture gives each camera a grid of flat grey blocks; a test repaints some of them or changes
 * the tuning, runs the core, and reads the gain or the totals of the blocks that were counted.
 * Those blocks depend on level thresholds, over-exposure and the part of the scene both cameras
 * see. When the statistics cannot be used, the slave's own gain comes back, which the tests
 * recognise by its unusual value.
 */
#include "core_bench.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Statistics : public CoreBench {
protected:
    static constexpr uint32_t kSide = 12;
    static constexpr uint32_t kBlocks = kSide * kSide;

    Statistics()
    {
        core.master_tuning.syncmethod.SyncMethod = AWBSYNC_METHOD_STATISTICS;
        core.slave_tuning.backgroundsync.aao_value_mode = 1;
        slave.free_run_gain = kOwnGain;
        for (const Role role : kRoles) {
            // A block is 60 x 40 = 2400 pixels, and each channel counts a quarter of them, the 600
            // used in show().
            input[role].window = {60 * kSide, 40 * kSide, 0, 0, 60, 40, kSide, kSide};
            // The input holds a bare pointer, and the buffers belong to the fixture.
            input[role].block.aao = aao[role].get();
            show(role, {1024, 1024, 1024});
        }
    }

    // Repaints just the first blocks and leaves the rest as they were, so several calls lie on top
    // of each other.
    void show(Role role, const Rgb& color, uint32_t blocks = kBlocks)
    {
        for (uint32_t i = 0; i < blocks; ++i) {
            for (int channel = 0; const int32_t level : {AWB_RGB(color)}) {
                // Sum and count share one channel index, which moves on after the count. The
                // average of a block is then exactly its level.
                aao[role]->sum[channel][i] = 600 * level;
                aao[role]->count[channel++][i] = 600;
            }
        }
    }

    static constexpr awb_gain_t kOwnGain{777, 512, 888};
    PerRole<std::unique_ptr<awb_sync_aao_t>> aao{std::make_unique<awb_sync_aao_t>(),
                                                 std::make_unique<awb_sync_aao_t>()};
    const PerRole<BlockTotals>& averages = core.advpp.stat_sum;
};

// The slave's red is half the master's and its blue twice, so relative to green it needs gains of
// 2 and 1/2. The result is scaled so that the lowest gain is 512.
TEST_F(Statistics, WeighsBlocksEquallyOrByTheirGreenAndTakesThePregainOut)
{
    show(Role::kSlave, {512, 1024, 2048});
    EXPECT_EQ(run(), (awb_gain_t{2048, 1024, 512}));
    EXPECT_THAT((std::array{AWB_RGB(averages.slave)}), ElementsAre(2048, 4096, 8192));

    core.slave_tuning.backgroundsync.aao_value_mode = 0;
    // Twice 512, so blue is halved and equals green. The totals are then in the proportion 1 : 2 :
    // 2.
    input.slave.block.otp_gain[0].b = 1024;
    run();
    using testing::AllOf, testing::Ge, testing::Le;
    // Taking the pregain out drops up to 512 of a sum.
    const auto about = [](uint32_t level) { return AllOf(Le(level), Ge(level - 4)); };
    EXPECT_THAT((std::array{AWB_RGB(averages.slave)}), ElementsAre(about(1097), about(2195), about(2195)));
}

// Thresholds are on an 8-bit scale and levels on a 12-bit one, so 16 and 128 stand for 256 and
// 2048. Block 0 ends up too bright with 2048, blocks 1 and 2 too dark with a green of 255, and
// blocks 3 to 6 just inside with 256 and 2047.
TEST_F(Statistics, CountsTheBlocksWithinThresholdsThatFollowTheHdrRatio)
{
    core.slave_tuning.aaosync.Y_threshold_low = 16;
    core.slave_tuning.aaosync.Y_threshold_high = 128;
    show(Role::kMaster, {2047, 256, 100}, 7);
    show(Role::kMaster, {100, 255, 100}, 3);
    show(Role::kMaster, {100, 1000, 2048}, 1);
    input.master.hdr_ratio = 200;

    const struct {
        uint8_t mode;
        int32_t midtone_gain;
        uint32_t left_out;
    } cases[] = {{0, 1024, 3}, {1, 2048, 3}, {1, 0, 3}, {1, 1024, 6}, {2, 2048, 6}};
    for (const auto& c : cases) {
        core.slave_tuning.backgroundsync.hdr_thr_mode = c.mode;
        input.master.midtone_gain = c.midtone_gain;
        run();
        EXPECT_EQ(averages.master.count, kBlocks - c.left_out) << int{c.mode} << " " << c.midtone_gain;
    }
}

TEST_F(Statistics, MapsOverExposureBetweenFieldsOfView)
{
    // The master's middle 6 x 6 blocks, from (3, 3), show the slave's 12 x 12. Its second shows their second and third.
    input.map_mode = AWBSYNC_MAP_FIXED;
    input.master.fov_ratio = 16;
    // Half of the 2400 pixels is enough to drop a block, and 1199 is one too few. The master thus
    // loses one of its 36 blocks, and the slave loses the four that overlap it.
    aao.master->over_exposed[4 * kSide + 4] = 1200;
    aao.master->over_exposed[6 * kSide + 6] = 1199;
    run();
    EXPECT_EQ(averages.master.count, 35u);
    EXPECT_EQ(averages.slave.count, kBlocks - 4);
    EXPECT_EQ(core.advpp.aao_union_slave[1][2], 1);
    // The union maps count from the corner of the shared window: (4, 4) less (3, 3) is (1, 1).
    EXPECT_EQ(core.advpp.aao_union_master[1][1], 4);

    // Zooming the master by 2 makes both views equal, so blocks pair up one to one and the map
    // index is the plain block position.
    input.master.block.isz_ratio = 2;
    run();
    EXPECT_EQ(averages.master.count, kBlocks - 1);
    EXPECT_EQ(core.advpp.aao_union_slave[4][4], 1);
}

// The first run has nothing to compare with and gets its full 1000 * 1024 / 1280 = 800. Later runs
// get the master's own relative change plus 256/512 of what the slave wants beyond it.
TEST_F(Statistics, LimitsAChangeThatTheMasterDoesNotShare)
{
    core.slave_tuning.aaosync.PP_method_enhance_change = 256;
    master.free_run_gain.r = 1000;
    show(Role::kSlave, {1280, 1024, 1024});
    EXPECT_EQ(run().r, 800u);

    // The master moves by 51/512 and the slave wants 128/512: it gets 51 + 38 of them.
    master.free_run_gain.r = 1100;
    show(Role::kSlave, {1100, 1000, 1000});
    // 800 * (1 + 89 / 512) = 939.
    EXPECT_EQ(run().r, 939u);

    // Red wants 550 * 1000 / 1100 = 500. That is below 512, so the gains are scaled up together
    // and a green of 512 becomes 524.
    master.free_run_gain.r = 550;
    EXPECT_THAT(run(), GainNear({512, 524, 524}, 1.5));

    // With display_cam at 1 the change is not limited: 550 * 1024 / 275 = 2048, although the
    // master stands still.
    input.display_cam = 1;
    show(Role::kSlave, {275, 1024, 1024});
    EXPECT_NEAR(run().r, 2048, 4);
}

TEST_F(Statistics, MatchesBehindTheColourMatricesWhenBothCanBeInverted)
{
    core.slave_tuning.aaosync.PP_method_consider_ccm = 1;
    const auto run_with = [&](const FloatMatrix& master_ccm, const FloatMatrix& slave_ccm) {
        std::copy(master_ccm.begin(), master_ccm.end(), input.master.block.ccm);
        std::copy(slave_ccm.begin(), slave_ccm.end(), input.slave.block.ccm);
        // Makes each run a first one, so that no result depends on the matrices tried before it.
        core.advpp.advpp_init = false;
        return run();
    };
    master.free_run_gain = {1024, 512, 512};
    constexpr FloatMatrix kSaturating{2, -1, 0, 0, 1, 0, 0, 0, 1};
    constexpr FloatMatrix kRedIntoBlue{1, 0, 0, 0, 1, 0, -0.5f, 0, 1};

    // The master shows (3, 1, 1), and the slave does that for (3, 1, 2.5).
    EXPECT_EQ(run_with(kSaturating, kRedIntoBlue), (awb_gain_t{1536, 512, 1280}));
    // An empty matrix is all zeros and has no inverse. Matching then ignores both matrices, and as
    // both cameras see the same grey, the master's gain is the answer.
    EXPECT_EQ(run_with(kSaturating, {}), master.free_run_gain);
    EXPECT_EQ(run_with({}, kRedIntoBlue), master.free_run_gain);

    // No green at all, and less than no blue.
    EXPECT_EQ(run_with({1, 0, 0, -1, 2, 0, 0, 0, 1}, {1, 0, 0, -1, 2, 0, 0, 0, 1}), kOwnGain);
    EXPECT_EQ(run_with({1, 0, 0, 0, 1, 0, -1, 0, 1}, kSaturating), kOwnGain);
    EXPECT_THAT(log.text(), HasSubstr("Slave AAO target is invalid!"));
}

TEST_F(Statistics, RefusesAGridThatTheBuffersCannotHold)
{
    const struct {
        uint32_t platform, num_x, num_y;
    } cases[] = {{7, 129, 10}, {7, 10, 129}, {8, 128, 97}, {7, 0, 10}, {7, 65536, 65536}};
    for (const auto& c : cases) {
        core.isp_platform = c.platform;
        input.master.window.num_x = c.num_x;
        input.master.window.num_y = c.num_y;
        log.clear();
        EXPECT_EQ(run(), kOwnGain);
        EXPECT_THAT(log.text(), HasSubstr("AAO invalid address"));
    }
}

TEST_F(Statistics, StaysInsideTheBuffersWhateverTheSlavesWindowIs)
{
    input.master.window = {1281, 1281, 0, 0, 10, 10, 128, 128};
    input.map_mode = AWBSYNC_MAP_FIXED;
    input.slave.fov_ratio = 8;
    // A block has 10 x 10 pixels, so all of the master's blocks are fully over-exposed. No block
    // is left to compare and the slave keeps its own gain, even for slave grids far larger than
    // 128 blocks a side.
    sim::fill(aao.master->over_exposed, 100);
    for (const uint32_t blocks : {128u, 300u, 4000u}) {
        input.slave.window = {4000, 4000, 0, 0, 1, 1, blocks, blocks};
        EXPECT_EQ(run(), kOwnGain);
    }
}

} // namespace
} // namespace awb::test
