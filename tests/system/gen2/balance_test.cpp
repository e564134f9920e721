// The sample tuning at work.
#include <cstring>
#include <set>

#include "chroma_eq/debug/gen2_frame.h"
#include "second_generation.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using Gen2Balance = SecondGeneration;

TEST_F(Gen2Balance, EveryGreyComesOutNeutral)
{
    start();
    for (const sim::LightInfo& light : sim::kLights) {
        // A gain is a ratio of channels, so the same one must fit a dark grey and a bright one.
        for (const double level : {300, 4000})
            EXPECT_THAT(shoot(grey(light.light, level)), NeutralWithin(1, grey(light.light)))
                << light.name << ' ' << level;
    }
}

TEST_F(Gen2Balance, TheCalibrationLightsReportTheirTemperature)
{
    start();
    for (const sim::Light light : {kHorizon, kTungsten, kTriBand, kD50, kD65}) {
        const int cct = sim::info(light).cct;
        // The tolerance is relative: 2 percent is 100 K at 5000 K.
        EXPECT_NEAR(camera->shoot(sim::Scene(grey(light))).awb_info.cct, cct, 0.02 * cct);
    }
}

TEST_F(Gen2Balance, SaturatedColoursDoNotCount)
{
    start();
    for (const sim::Light light : {kTungsten, kD65}) {
        // The lower half turns green, so half of the statistics are usable. The green must not
        // tint the gain, and the ratio must report the loss.
        EXPECT_THAT(shoot(sim::Scene(grey(light)).paint({.y = 48}, green(grey(light)))), NeutralWithin(1, grey(light)));
        EXPECT_EQ(property(AWB2_PROP_STAT_AVAILABLE_RATIO), 50);
    }
}

TEST_F(Gen2Balance, WithoutGreyItHoldsTheLastGainUntilTheLightChanges)
{
    start();
    // Nothing has been measured yet, so there is no gain to hold and the result is that of D65,
    // reported as state 2.
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kD65), 0.3));
    EXPECT_EQ(camera->output.awb_sync_input_dx2.state, 2);

    // Some frames of grey bring the state to 0 and give the algorithm a gain worth holding.
    for (int frame = 0; frame < 4; ++frame)
        shoot(grey(kTungsten));
    EXPECT_EQ(camera->output.awb_sync_input_dx2.state, 0);
    EXPECT_THAT(shoot(green()), NeutralWithin(1, grey(kTungsten)));

    // The held gain belongs to the old brightness. A jump of 30 in light value drops it, and the
    // D65 gain returns.
    camera->input.light_value += 30;
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kD65), 0.3));
}

TEST_F(Gen2Balance, VideoConvergesWithoutOvershoot)
{
    awb_gain_t last = start().output.pv_awb_gain;
    EXPECT_THAT(last, GainNear(gain_of(kD65), 0.3));
    camera->show(sim::Scene(grey(kTungsten)));
    for (int frame = 0; frame < 20; ++frame) {
        const awb_gain_t gain = camera->film().pv_awb_gain;
        // Tungsten needs less red and more blue than D65, so red may only fall and blue only rise.
        // Any step back would be an overshoot or a flicker; standing still is allowed.
        EXPECT_LE(gain.r, last.r) << frame;
        EXPECT_GE(gain.b, last.b) << frame;
        last = gain;
    }
    EXPECT_THAT(last, NeutralWithin(1, grey(kTungsten)));
}

TEST_F(Gen2Balance, AnEstimateSpreadOverFourFramesEndsAtTheSameGain)
{
    start();
    const awb_gain_t at_once = shoot(grey(kTungsten));
    // Starting again removes what the first run has learned, so the spread estimate has to find
    // the gain by itself. With 4 frames to an estimate, 48 frames make 12 of them.
    start();
    camera->input.dynamic_cycle_enable = 1;
    camera->input.dynamic_cycle = 4;
    EXPECT_THAT(camera->film(sim::Scene(grey(kTungsten)), 48).pv_awb_gain, GainNear(at_once));
}

TEST_F(Gen2Balance, TwoLightsGiveAGainBetweenTheirs)
{
    start();
    const awb_gain_t gain = shoot(mixed_scene());
    // Each half counts by its own colour over its brightness.
    const auto share = [](const sim::Color& color) { return color * (1 / (color.r + color.g + color.b)); };
    EXPECT_THAT(gain, NeutralWithin(1, sim::mix(share(grey(kTungsten)), share(grey(kD65)), 0.5)));
}

TEST_F(Gen2Balance, AFrameWithoutStatisticsGoesOnWithTheLast)
{
    start();
    const awb_gain_t before = shoot(grey(kTriBand));
    // The frame runs without new statistics and must still succeed with the same gain, not fall
    // back to a default.
    ASSERT_EQ(camera->run_frame(), AWB_OK);
    EXPECT_THAT(camera->output.pv_awb_gain, GainNear(before));
}

TEST_F(Gen2Balance, TheDebugRecordsHoldOneEstimate)
{
    start();
    shoot(grey(kD50));
    EXPECT_THAT(debug_record<uint8_t>(kDbgGainIg), testing::ElementsAre(0));
    const auto summary = debug_record<uint16_t>(kDbgStatSummary);
    // The summary starts with red and blue only, so green is filled in with the unit to make a
    // complete gain.
    EXPECT_THAT((awb_gain_t{summary.at(0), AWB_GAIN_UNIT, summary.at(1)}), NeutralWithin(0.5, grey(kD50)));

    // No predictor is confident now, so there are fewer records than before.
    shoot(green());
    const awb_dbg_info_t info = debug_info();
    std::set<int16_t> tags;
    struct {
        int16_t tag, length;
    } header;
    // Records lie back to back, each a header and its length in bytes, and a length of zero ends
    // the list. The header is copied out because a record may start at any byte. A tag that is
    // already in the set means two records of one kind, such as a leftover of an earlier estimate.
    for (const uint8_t* record = info.gen2.records; std::memcpy(&header, record, sizeof header), header.length != 0;
         record += sizeof header + header.length)
        EXPECT_TRUE(tags.insert(header.tag).second) << header.tag;
    EXPECT_TRUE(tags.contains(kDbgStatSummary));
    EXPECT_FALSE(tags.contains(kDbgGainIg));
}

TEST_F(Gen2Balance, TheDebugRecordsKeepTheHighBitsOfLargeSumsAndTheSchedulersCycle)
{
    // Set before start(), as the camera is built from this group.
    group.misc.fullbit_en = 1;
    group.misc.latency_enable = 1;
    start();
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{16, 12, 8, 8}), AWB_OK);
    // 64 blocks of green 1500 and of 3500 sum to 0x17700 and 0x36B00. The first parent block has the darker ones.
    const sim::Scene scene = sim::Scene(grey(kD50, 3500)).paint({.width = 8, .height = 8}, grey(kD50, 1500));
    shoot(scene);
    const auto green_bits = debug_record<uint8_t>(nth_field(kDbgPbHighBits, 1));
    // Each byte holds the bits above the lower 16 for two blocks, the first in the low half: 1
    // from 0x17700 and 3 from 0x36B00 make 0x31. The 192 blocks fill 96 bytes, so the byte after
    // them must be 0.
    EXPECT_EQ(green_bits.at(0), 0x31);
    EXPECT_EQ(green_bits.at(16 * 12 / 2 - 1), 0x33);
    EXPECT_EQ(green_bits.at(16 * 12 / 2), 0);

    // The scheduler's part is written after the packing, so it shows an estimate later.
    shoot(scene);
    EXPECT_EQ(debug_record<awb2_dbg_frame_t>(kDbgFrame).at(0).scheduler.core_state_monitor, 0b1111);
}

TEST_F(Gen2Balance, TheLogFollowsAnEstimateThroughItsProcessors)
{
    // The capture is made before the camera that prints into it, since the hooks are handed over
    // at the start.
    LogCapture log;
    start({.log_level = 1, .hooks = {.print = log.print, .print_err = log.print_err}});
    camera->input.log_level = 1;
    shoot(grey(kD50));
    // The level is global, so it is put back to 0 or later tests would log as well. The text
    // captured so far stays available for the checks.
    awb_ext_func_global_set_level(0);
    for (const char* line :
         {"[GainPx] set level:0 IG:0", "AvailableRto:100, WF:100, W0:100, W1:100, W2:100, W3:100, W4:100",
          "[GP] ig:0, conf:1.000000", "[0] Reliable mode: (0)", "[Warning][PrefPx][0] Disable module!",
          "[IG][0] lut0: conf:1.00, ref1: 100.00, ref2: 0.00"})
        EXPECT_THAT(log.text(), testing::HasSubstr(line));
}

} // namespace
} // namespace awb::test
