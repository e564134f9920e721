/*
 * Runs the standby algorithm on a single record and checks how a camera's gain travels from the
 * synced gain to its own once it becomes master. The record carries state from one call to the
 * next, so the tests first run with the other camera as master and then with this one, which makes
 * the switch. Depending on the option, the way back is paced by frames or by the distance from a
 * lock point. Further cases cover background passes, standby being off, and the short exposure
 * with its colour matrices.
 */
#include <gmock/gmock.h>

#include "support/log_capture.h"
#include "support/printing.h"
#include "sync/standby/standby.h"

namespace awb::test {
namespace {

using testing::ElementsAre;

constexpr awb_gain_t kOwn{1000, 512, 600};
// Lies 500 from kOwn in red and in blue, in opposite directions, so one per cent of the way is 5.
constexpr awb_gain_t kSynced{500, 512, 1100};

class Standby : public testing::Test {
protected:
    // One frame of the algorithm. It changes the record, so the order of calls within a test
    // matters.
    awb_gain_t run_as(uint32_t now_master, BackgroundPass pass = BackgroundPass::kNone)
    {
        record.now_master = now_master;
        standby_algo_normal_mode({kSelf, log.logger(0), format, pass}, control, record);
        return record.standby_gain;
    }

    static constexpr uint32_t kSelf = 3;
    static constexpr uint32_t kOther = 0;

    LogCapture log;
    IspFormat format;
    // The blend radius is 50 and the speed 20 per cent of the remaining distance for each frame.
    StandbyControl control{.tuning = {AWBSYNC_OPTION_TEMPORAL, 50, 20, 2}};
    awb_standby_info_t record{.free_run_gain = kOwn, .standby_mode = 1, .synced_gain = kSynced};
};

// From 500 toward 1000 a speed of 20 gives 500 + 100 = 600. A speed above 100 stops at the target,
// and zero or a negative one still moves by 1.
TEST_F(Standby, StepsByItsSpeedAndAtLeastByOne)
{
    for (const auto& [speed, red] : {std::pair{20, 600u}, {150, 1000u}, {0, 501u}, {-5, 501u}}) {
        control.tuning.i4SmoothSpeed = speed;
        // Puts the gain back to kSynced, so that each speed starts from the same place.
        EXPECT_EQ(run_as(kOther), kSynced);
        EXPECT_EQ(run_as(kSelf).r, red) << speed;
    }
}

TEST_F(Standby, BlendsWithinTheRadiusAndNoLongerAtIt)
{
    control.tuning.SyncOpt = AWBSYNC_OPTION_GEOMETRIC;
    record.lock_candidate = {100, 100};
    run_as(kOther);
    // This is (18, 24) from (100, 100), a distance of 30 out of 50. The gain goes 0.6 of the way:
    // 500 + 300 in red and 1100 - 300 in blue.
    record.current_xy = {118, 76};
    EXPECT_EQ(run_as(kSelf), (awb_gain_t{800, 512, 800}));
    record.current_xy = {150, 100};
    EXPECT_EQ(run_as(kSelf), kOwn);

    run_as(kOther);
    // A distance of zero would blend to the synced gain, yet exactly on the lock point the
    // camera's own gain is expected.
    record.current_xy = record.lock_xy;
    EXPECT_EQ(run_as(kSelf), kOwn);
}

// The pass before the sync returns the camera's own gain without disturbing the smoothing. The
// pass after it starts from the last frame's 500 and goes 20 per cent toward the new 1500, which
// gives 700.
TEST_F(Standby, SmoothsTowardTheBackgroundCameraFromTheLastFramesGain)
{
    run_as(kOther);
    record.synced_gain = {1500, 512, 100};
    EXPECT_EQ(run_as(kSelf, BackgroundPass::kBeforeSync), kOwn);
    EXPECT_EQ(run_as(kSelf, BackgroundPass::kAfterSync), (awb_gain_t{700, 512, 900}));
}

// While standby is off, the camera's own gain comes out even under another master, and the short
// gain is read from the registers. Switched on again it jumps straight to 2000, where smoothing
// from the last gain of 1000 would give 1200.
TEST_F(Standby, ForgetsTheSwitchWhileItIsOff)
{
    run_as(kOther);
    record.standby_mode = 0;
    record.isp_standby.v7_0.se_gain[0] = {1, 2, 3};
    EXPECT_EQ(run_as(kOther), kOwn);
    EXPECT_EQ(record.standby_se_gain, (awb_gain_t{1, 2, 3}));

    record.standby_mode = 1;
    record.free_run_gain.r = 2000;
    EXPECT_EQ(run_as(kSelf).r, 2000u);
}

TEST_F(Standby, SmoothsTheShortExposureOnItsOwnAndFoldsTheColourMatricesIntoIt)
{
    format = {HW_ADAPT_PLF_V8_0, true};
    record.isp_current.v8_0 = {.valid = 1, .start_node = 1000, .stop_node = 1000 + 8192};
    record.synced_se_gain = {1152, 512, 1024};
    // Matrix entries are 13-bit two's complement with 512 as 1.0, so 0x1F00 is -256. Each column
    // is multiplied by the gain of its channel: 768 * 1024 / 512 = 1536 for red and -256 * 512 /
    // 512 = -256 for green.
    record.ccm = {.matrices = {.le = {512, 0, 0, 0, 512, 0, 0, 0, 512}, .se = {768, 0x1F00, 0, 0, 512, 0, 0, 0, 512}}};
    record.ccm.se_gain = {512, 512, 1024};
    run_as(kOther);
    // The algorithm writes its smoothed short gain back into this field, so the input is set again
    // before the second run. Red then goes from 1152 a fifth of the way to 512, which is 1024.
    record.ccm.se_gain = {512, 512, 1024};
    ASSERT_EQ(run_as(kSelf), (awb_gain_t{600, 512, 1000}));

    const awb_hdr_regs_v8_0_t& registers = record.isp_standby.v8_0;
    EXPECT_EQ(record.ccm.se_gain, (awb_gain_t{1024, 512, 1024}));
    EXPECT_THAT(registers.le_matrix, ElementsAre(600, 0, 0, 0, 512, 0, 0, 0, 1000));
    EXPECT_THAT(registers.se_matrix, ElementsAre(1536, -256, 0, 0, 512, 0, 0, 0, 1024));
    // Nodes 8192 apart halve the differences: (1536 - 600) / 2 = 468 and (1024 - 1000) / 2 = 12.
    EXPECT_THAT(registers.slopes, ElementsAre(468, -128, 0, 0, 0, 0, 0, 0, 12));
    EXPECT_EQ(registers.stop_node, 9192);
}

} // namespace
} // namespace awb::test
