#include <gtest/gtest.h>

#include "gen1/modules/panel_damping.h"
#include "support/gain_matchers.h"

namespace awb {
namespace {

using test::GainNear;

constexpr int32_t kBlocks = 128 * 96;
constexpr awb_gain_t kTarget{400, 512, 800};

// The lumas of these two are 100 and 150, and the red gain of the second is 640.
constexpr Rgb kDimGrey{100, 100, 100};
constexpr Rgb kBrightCyan{128, 160, 160};

class PanelDampingTest : public testing::Test {
protected:
    PanelDampingTest() { tune(); }

    void tune(int32_t light_value = 50)
    {
        pdamp_set_param(panel, {.tuning = tuning, .daylight = {10, -10}, .normal_speed = 20});
        pdamp_set_info(panel, {.light_value = light_value});
    }

    pdamp_status_t show(const Rgb& mean, int32_t neutral_pb_count = 0)
    {
        const PanelInput in{.target = kTarget,
                            .stat_cal = kUnityGain,
                            .frame_sum = {mean.r * kBlocks, mean.g * kBlocks, mean.b * kBlocks},
                            .frame_xy = {40, 10},
                            .block_count = kBlocks,
                            .pb_count = 768,
                            .neutral_pb_count = neutral_pb_count};
        return pdamp_ctrl(panel, PDAMP_CTRL_RUN, input_of(in), output_of(out));
    }

    void flicker(int32_t neutral_pb_count = 0)
    {
        for (const Rgb& mean : {kDimGrey, kBrightCyan, kDimGrey})
            show(mean, neutral_pb_count);
    }

    awb_paneldamping_Param tuning{.enable = 1,
                                  .neutral_share = {50, 0},
                                  .level = {100, 100},
                                  .max_light_value = 100,
                                  .trigger_swing = 10,
                                  .trigger_red_rise = 20,
                                  .sustain_swing = 30,
                                  .distance = {0, 100},
                                  .strength = {100, 100},
                                  .speed = {25, 25},
                                  .sat_ratio = {80, 40},
                                  .sat_range = {0, 80}};
    PanelDamping panel;
    PanelOutput out{};
};

TEST_F(PanelDampingTest, ARiseAndAFallPullTheTargetTowardTheFrame)
{
    flicker();

    // The swing of 50 is 40 above the trigger, so the target moves 40% of the way to the grey frame's unity gain.
    EXPECT_THAT(out.gain, GainNear({445, 512, 685}));
    EXPECT_EQ(out.xy_distance, 50);
    EXPECT_EQ(out.converge_speed, 40); // a quarter of the way from 20 to 100
    EXPECT_EQ(out.sat_ratio, 80);      // halfway from 100 to the 60 of this distance
}

TEST_F(PanelDampingTest, SwingsFeedTheDampingAndQuietFramesWearItDown)
{
    flicker();
    show(kBrightCyan);
    EXPECT_EQ(panel.detector.level, 60);

    for (int frame = 0; frame < 59; ++frame)
        show(kBrightCyan);
    EXPECT_EQ(panel.detector.level, 1);
    show(kBrightCyan);
    EXPECT_THAT(out.gain, GainNear(kTarget));
    EXPECT_FALSE(panel.detector.armed);
}

TEST_F(PanelDampingTest, OtherScenesKeepTheirTarget)
{
    struct Case {
        const char* what;
        std::vector<Rgb> frames;
        int32_t light_value = 50;
        int32_t neutral_pb_count = 0;
    };
    std::vector<Rgb> late_fall(11, kBrightCyan);
    late_fall.front() = late_fall.back() = kDimGrey;
    const Case cases[] = {
        {"no colour change", {kDimGrey, {150, 150, 150}, kDimGrey}},
        {"a fall alone", {kBrightCyan, kDimGrey}},
        {"a fall after the history has filled", late_fall},
        {"at the light-value limit", {kDimGrey, kBrightCyan, kDimGrey}, 100},
        {"enough neutral blocks", {kDimGrey, kBrightCyan, kDimGrey}, 50, 384},
    };
    for (const Case& c : cases) {
        pdamp_init(0, panel);
        tune(c.light_value);
        for (const Rgb& mean : c.frames)
            show(mean, c.neutral_pb_count);
        EXPECT_THAT(out.gain, GainNear(kTarget)) << c.what;
        EXPECT_EQ(out.converge_speed, 20) << c.what;
    }
}

TEST_F(PanelDampingTest, TheLumaOfABrightFrameDoesNotOverflow)
{
    show({4095, 4095, 4095});
    EXPECT_EQ(panel.detector.luma[0], 4095);
}

TEST_F(PanelDampingTest, WildTuningIsLimited)
{
    tuning.strength = {900, 900};
    tuning.trigger_swing = -1000;
    tune();
    flicker();
    EXPECT_THAT(out.gain, GainNear({456, 512, 656})); // the whole swing of 50 counts, and no more
}

TEST_F(PanelDampingTest, SwitchedOffItLeavesTheGainAndReportsTheNormalSpeed)
{
    pdamp_set_enable(panel, 0);
    out.gain = {1, 2, 3};
    EXPECT_EQ(show(kDimGrey), PDAMP_DISABLED);
    EXPECT_THAT(out.gain, GainNear({1, 2, 3}));
    EXPECT_EQ(out.converge_speed, 20);
    EXPECT_EQ(out.sat_ratio, 100);
    EXPECT_EQ(panel.detector.frames, 0);
}

} // namespace
} // namespace awb
