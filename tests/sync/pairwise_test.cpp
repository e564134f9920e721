/*
 * These tests run the pairwise sync on the CoreBench fixture, from the choice of method through
 * blending, preference gains and smoothing to the short-exposure gains of HDR. Most change the
 * tuning or the standby data, call run() and compare exact integers. Where a test runs several
 * times, the state left by earlier steps is part of what it checks.
 */
#include "core_bench.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using Pairwise = CoreBench;

TEST_F(Pairwise, ChoosesTheMethod)
{
    // In the fourth case a background setting of 0 leaves the tuned method 1 in force; in the
    // fifth, a setting of 1 turns method 0 into 3.
    const struct {
        uint32_t tuned, asked_by_host;
        bool background;
        uint8_t in_background;
        uint32_t expected;
    } cases[] = {{2, 0, false, 1, 2}, {5, 3, false, 0, 4}, {0, 3, true, 2, 3},
                 {1, 0, true, 0, 1},  {0, 0, true, 1, 3},  {4, 0, true, 2, 0}};
    for (const auto& c : cases) {
        core.master_tuning.syncmethod.SyncMethod = c.tuned;
        core.master_tuning.backgroundsync.bg_sync_method = c.in_background;
        input.slave.block.method = c.asked_by_host;
        input.bg_flag = c.background;
        GetAwbSyncDebugConfig(core);
        EXPECT_EQ(core.sync_method, c.expected);
    }
    // The inputs of the last case would still give 0, so a 9 can come from these properties alone.
    const ScopedProperty force("vendor.debug.sync2a.forceawb", "1");
    const ScopedProperty mode("vendor.debug.sync2a.awbmode", "9");
    GetAwbSyncDebugConfig(core);
    EXPECT_EQ(core.sync_method, 9u);
}

TEST_F(Pairwise, BlendsByTheMastersLightValueUpTo100)
{
    input.feature_type = input.standby_mode = 1;
    master.standby_gain = kUnityGain;
    slave.standby_gain = {1512, 512, 512};
    // The points lie 10 light values apart and hold the slave's share in percent. Light value 25
    // falls between 18% and 22%, so red is 512 + 20% of 1000 = 712. Below 0 the first point's 10%
    // holds, and from 100 on the 50% of point 10.
    for (int i = 0; i < AWBSYNC_LV_POINTS; ++i)
        core.slave_tuning.blendratio.blend_ratio[i] = 10 + 4 * i;
    for (const auto& [light_value, red] : {std::pair{-20, 612u}, {25, 712u}, {100, 1012u}, {150, 1012u}}) {
        master.light_value = light_value;
        EXPECT_EQ(run().r, red) << light_value;
    }
}

TEST_F(Pairwise, AppliesThePreferenceOfTheLightsOrOfTheColourTemperature)
{
    auto& tables = core.slave_tuning.prefgain.pref_gain;
    sim::fill(tables, kUnityGain);
    tables[1][3] = {712, 512, 512};
    tables[2][2] = tables[2][3] = {512, 512, 1024};
    master.light_value = 25;
    master.cct = 3350;
    EXPECT_EQ(run(), kUnityGain);
    // Light value 25 is half way between columns 2 and 3, and 3350 half way between rows 1 and 2.
    // Red gains 200 / 4 = 50 and blue 512 / 2 = 256.
    EXPECT_EQ(run(true), (awb_gain_t{562, 512, 768}));

    master.light_prob[AWB_LIGHT_STB] = 50;
    master.light_prob[AWB_LIGHT_T] = 30;
    master.light_prob[AWB_LIGHT_WF] = 10;
    // The 50 of AWB_LIGHT_STB is left out, so the other two share 30 to 10. Red gains 0.75 * 0.5 *
    // 200 = 75 and blue 0.25 * 512 = 128.
    EXPECT_EQ(run(), (awb_gain_t{587, 512, 640}));
    core.core_word = 1;
    EXPECT_EQ(run(), kUnityGain);
}

TEST_F(Pairwise, SmoothsOverThreeRunsOfOnePreview)
{
    core.slave_tuning.smooth = {1, {1, 2, 5}};
    const auto run_with = [&](uint32_t red) {
        slave.free_run_gain.r = red;
        return run().r;
    };
    EXPECT_EQ(run_with(800), 800u);
    EXPECT_EQ(run_with(1600), 1600u);
    // The weights run from oldest to newest: (1 * 800 + 2 * 1600 + 5 * 2400) / 8 = 2000. The first
    // two runs pass unsmoothed, and another display camera starts the history afresh.
    EXPECT_EQ(run_with(2400), 2000u);
    input.display_cam = 1;
    EXPECT_EQ(run_with(600), 600u);
}

TEST_F(Pairwise, ACameraWithoutAGainIsUnderD65UnlessBothRunFree)
{
    core.master_tuning.awbcaldata.d65_gain = {1000, 512, 700};
    // A green of zero makes the gain count as absent, even with red and blue set.
    master.free_run_gain = {9, 0, 9};
    master.cct = 3000;
    slave.cct = 5000;
    run();
    EXPECT_EQ(core.pair_output.master.gain, (awb_gain_t{1000, 512, 700}));
    EXPECT_EQ(core.pair_output.slave.cct, 3000);

    master.sync_option = -1;
    run();
    EXPECT_EQ(core.pair_output.master.gain, master.free_run_gain);
    EXPECT_EQ(core.pair_output.slave.cct, 5000);
}

TEST_F(Pairwise, TheShortExposureIsBlendedOnlyInTheBackground)
{
    // With no lights calibrated, every gain maps to the slave's D65.
    core.slave_tuning.awbcaldata.d65_gain = {1000, 512, 512};
    input.master.hdr_pick = {1, {600, 512, 400}, 10, 20};
    input.slave.hdr_pick = {1, {2000, 512, 512}, 30, 30};
    master.free_run_gain = {500, 512, 500};
    run();
    core.sync_weight = 25;
    awbsync_hdr_mode(core);
    EXPECT_EQ(core.pair_output.slave.se_gain.r, 1000u);
    input.bg_flag = true;
    awbsync_hdr_mode(core);
    // The weight of 25 goes to the mapped gain: 0.25 * 1000 + 0.75 * 2000 = 1750.
    EXPECT_EQ(core.pair_output.slave.se_gain.r, 1750u);

    awbsync_hdr_slope(core);
    // From node 10 to 20 red rises from 500 to 600, which is 10 per node, or 40960 in units of
    // 1/4096; integer arithmetic gives one less. The slave's nodes are both 30, so its slope is 0
    // and an error is logged.
    EXPECT_EQ(core.pair_output.master.slopes.r, 40959);
    EXPECT_EQ(core.pair_output.master.slopes.b, -40959);
    EXPECT_EQ(core.pair_output.slave.slopes.r, 0);
    EXPECT_THAT(log.text(), testing::HasSubstr("[Error][1]HDR  start node = stop node"));
}

} // namespace
} // namespace awb::test
