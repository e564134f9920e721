// What the sun assist does to the first generation's weights, probabilities and gain.
#include <cstring>

#include "sun_fixture.h"

namespace awb::test {
namespace {

using testing::ElementsAre;

// Feeds whole frames to the assist and checks what it hands back: target gains, day probabilities,
// p2 and block weights. A test edits `tuning`, loads it, runs `estimate` on a map and then asks
// for a correction, which reflects the weights of the frames estimated so far. Smoothing stays off
// unless a test turns it on, so one frame reaches the final weight. Half of the map is 4 of 8
// blocks, a share of 512 out of 1024.
class SunCorrections : public SunAssist {
protected:
    SunCorrections()
    {
        // Each node is a position in percent of the sky box, with a red and a blue gain. The box
        // runs from X 0 to 400, so X 120 is 30 %, halfway between the first two nodes: red 650,
        // blue 950.
        const sa_sky_target_t targets[] = {{20, 600, 1000}, {40, 700, 900}, {60, 900, 700}, {80, 1000, 600}};
        std::copy(std::begin(targets), std::end(targets), tuning.sky.targets);
    }

    /// Half of the frame in grass gives it a weight of 50.
    sa_extra_color_t& add_grass()
    {
        sa_extra_color_t& grass = tuning.extra_colors[1] = {.mode = SA_EXTRA_COLOR_ON,
                                                            .ramp_frames = 1,
                                                            .gain_scale = 256,
                                                            .target = {1024, 512, 256},
                                                            .lv_fade = 10,
                                                            .box = {400, -400, 400, -400},
                                                            .class_mask = {0, 1 << kGrass},
                                                            .luma = {0, 255},
                                                            .lv = {100, 140},
                                                            .area_ramp = {0, 1024},
                                                            .strength = {0, 100}};
        // At a weight of 50, a factor of 256 takes the full 50 % off p2, while 128 takes 25 % off
        // the daylight probability.
        grass.light_factors[AWB_LIGHT_CWF] = {.p2 = 256, .daylight = 128};
        return grass;
    }

    // The first gain is where the pull starts and the second divides the target, so unity for both
    // shows the weighted target itself.
    static awb_gain_t target() { return sa_apply_gain_target(kSensor, kUnityGain, kUnityGain); }
};

TEST_F(SunCorrections, TheSkysColourPicksItsTarget)
{
    load();
    // The box includes X 0 and 400. X 0 does not take the nearest node but the gains of the third
    // one.
    const std::pair<int32_t, awb_gain_t> cases[] = {{120, {650, 512, 950}},
                                                    {200, {800, 512, 800}},
                                                    {400, {1000, 512, 600}},
                                                    {0, {900, 512, 700}},
                                                    {401, kUnityGain}};
    for (const auto& [x, gain] : cases) {
        block.point.x = x;
        estimate(half(SA_CLASS_SKY));
        EXPECT_EQ(target(), gain) << "sky at X " << x;
    }

    block.point.x = 200;
    estimate(half(SA_CLASS_SKY), 60);
    // Half of the weight is left at light value 60. Divided by 1024/512 and 400/512, the sky's 800
    // becomes 400 in red and 1024 in blue; halfway there from 512 lie 456 and 768.
    EXPECT_EQ(sa_apply_gain_target(kSensor, kUnityGain, {1024, 512, 400}), (awb_gain_t{456, 512, 768})) << "at dusk";
    estimate(half(kGrass));
    EXPECT_EQ(target(), kUnityGain);
}

TEST_F(SunCorrections, TheSkyRampsInOverItsFrames)
{
    tuning.speed = 100;
    load();
    smooth(true);
    // The full pull at X 200 is 800 - 512 = 288, so each of four frames adds 72. The repeated 4
    // checks that the weight then stays put.
    for (const uint32_t quarters : {1, 2, 3, 4, 4}) {
        estimate(half(SA_CLASS_SKY));
        EXPECT_EQ(target().r, 512 + 72 * quarters);
    }
}

TEST_F(SunCorrections, ASwitchOffFadesEverythingOut)
{
    add_grass();
    sim::fill(tuning.day_prob[AWB_LIGHT_F], 0);
    load();
    estimate(half(SA_CLASS_SKY).paint({.x = 10}, kGrass));
    const auto day_prob = [] { return sa_adjust_day_prob_scene(kSensor, AWB_LIGHT_F, 100); };
    EXPECT_EQ(target(), (awb_gain_t{800, 512, 800}));
    // The table for this light holds 0 and the outdoor probability is 512 of 1024, so 100 goes
    // half of the way to 0.
    EXPECT_EQ(day_prob(), 50);
    EXPECT_EQ(sa_adjust_day_prob_scene(kSensor, AWB_LIGHT_D, 100), 100);

    smooth(true);
    sa_set_enable(kSensor, false);
    EXPECT_EQ(debug().support_code, 1U);
    EXPECT_THAT(log.lines(), testing::IsEmpty());

    // Every weight halves: a quarter of the way to the grass's target, then half of the way to the sky's.
    estimate(sa_map_input_t{.light_value = 120});
    // With the grass at 25, 512 becomes 640 in red and 448 in blue. The sky at 50 then moves these
    // halfway to 800, giving 720 and 624. The sky has to come second for these numbers.
    EXPECT_EQ(target(), (awb_gain_t{720, 512, 624}));
    EXPECT_EQ(day_prob(), 75);
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_CWF, 100), 75);

    for (int frame = 0; frame < 10; ++frame)
        estimate(sa_map_input_t{.light_value = 120});
    EXPECT_FALSE(sa_get_state(kSensor).fading);
    EXPECT_EQ(target(), kUnityGain);
    EXPECT_EQ(day_prob(), 100);
}

TEST_F(SunCorrections, AnExtraColourLowersProbabilitiesAndPullsTheGain)
{
    sa_extra_color_t& grass = add_grass();
    load();
    estimate(half(kGrass));
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_CWF, 80), 40);
    EXPECT_EQ(sa_adjust_day_prob_extra(kSensor, AWB_LIGHT_CWF, 80), 60);
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_D, 80), 80);
    EXPECT_EQ(target(), (awb_gain_t{768, 512, 384}));
    const auto info = get<sa_extra_info_t>(SA_CTRL_GET_EXTRA_INFO);
    const sa_extra_color_info_t& found = info.color_results[1];
    EXPECT_EQ(found.count, 4);
    EXPECT_EQ(found.any_class_count, 8) << "the background has the grass's colour too";
    EXPECT_EQ(found.area_ratio, 512);
    EXPECT_EQ(found.mean, block.point);
    EXPECT_EQ(found.gain_in, kUnityGain);
    EXPECT_EQ(found.target, grass.target);
    EXPECT_EQ(found.gain_out, (awb_gain_t{768, 512, 384}));
    EXPECT_EQ(info.colors[1].mode, SA_EXTRA_COLOR_ON);
    int32_t gain_weight = 0;
    // Reads by raw offset, 8 bytes of header and 72 for the colour before this one, so a moved
    // field fails here even if all names still compile.
    std::memcpy(&gain_weight, reinterpret_cast<const char*>(&info) + 8 + 72 * 1, sizeof gain_weight);
    EXPECT_EQ(gain_weight, 50) << "where the tools read it";

    // 145 is 5 past the upper limit of 140 and the fade is 10 long, so the weight of 50 drops to
    // 25.
    estimate(half(kGrass), 145);
    EXPECT_EQ(target(), (awb_gain_t{640, 512, 448})) << "halfway down the light-value fade";

    grass.mode = SA_EXTRA_COLOR_RELATIVE;
    load();
    estimate(half(kGrass));
    // The target now multiplies the incoming gain: 600 x 2 = 1200 and 800 / 2 = 400. Half of the
    // way there is 900 and 600, and the second gain plays no part.
    EXPECT_EQ(sa_apply_gain_target(kSensor, {600, 512, 800}, {100, 512, 100}), (awb_gain_t{900, 512, 600}));

    // Blocks an octave bluer than the box's middle need 1.41 times the red gain and 0.71 times the blue.
    grass.mode = SA_EXTRA_COLOR_ON;
    grass.xy_shift = 64;
    block.point.x = 256;
    load();
    estimate(blank().paint({}, kGrass));
    EXPECT_THAT(target(), GainNear({1448, 512, 181}, 1));

    set(SA_CTRL_DISABLE_FEATURE, kAllSunFeatures);
    estimate(half(kGrass).paint({.x = 10}, SA_CLASS_SKY));
    EXPECT_EQ(target(), kUnityGain);
}

TEST_F(SunCorrections, GreyObjectsGateAnExtraColour)
{
    sa_extra_color_t& grass = add_grass();
    grass.mode = SA_EXTRA_COLOR_WITH_GREY_POINT;
    grass.grey_point_ramp = {0, 1000};
    sa_grey_point_def_t& grey = tuning.grey_point;
    grey.enable = 1;
    grey.lv0 = 80, grey.lv1 = 160, grey.lv2 = 180;
    grey.block_weight = {0, 1, 2, 100, 100, 100};
    grey.confidence = {0, 500, 1000, 0, 500, 1000};
    for (sa_locus_point_t& node : grey.locus) {
        // Light value 120 is midway between `lv0` and `lv1`, so the two predictions are averaged:
        // X 150 gives 250 and 550, hence 400.
        node.predicted[0] = {node.point.x + 100, 0};
        node.predicted[1] = {node.point.x + 400, 0};
        // The limit is inclusive: Y 50 still counts as grey and 51 does not.
        node.y_max = 50;
    }
    load();
    const sim::SegmentationMap map = half(kGrass).paint({.x = 10}, SA_CLASS_GREY);

    block.point = {150, 51};
    estimate(map);
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_CWF, 100), 100) << "above the locus, no block is grey";

    // X 150 predicts 400 at this light value, which leaves 40 % of the grass's weight of 50.
    block.point = {150, 50};
    estimate(map);
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_CWF, 100), 80);
    EXPECT_TRUE(sa_get_block_stat(kSensor, 3, 1)->is_grey);

    // A locus out of order keeps the limits that the last good one gave, even across an init.
    grey.locus[0].point.x = grey.locus[1].point.x;
    restart();
    load();
    EXPECT_THAT(log.text(), testing::HasSubstr("L(1859) Wrong NVRAM setting (-200, -200)"));
    estimate(map);
    EXPECT_EQ(sa_adjust_p2(kSensor, AWB_LIGHT_CWF, 100), 80);
}

TEST_F(SunCorrections, AReferenceWhiteIsMadeWhite)
{
    constexpr int32_t kWall = 4;
    sa_ref_w_color_t& wall = tuning.ref_w_colors[2] = {.id = 1,
                                                       .light_mask = 1 << AWB_LIGHT_D,
                                                       .class_mask = 1 << kWall,
                                                       .area_weight = {0, 512, 1024, 100, 512, 1024}};
    sim::fill(wall.lv_weight, 100);
    const auto applied = [&](const sim::SegmentationMap& map) {
        load();
        estimate(map);
        return sa_apply_ref_w_color_gain(kSensor, 160, kUnityGain);
    };
    // The block means are 50, 100 and 80, so white needs 512 x 100 / 50 = 1024 in red and 512 x
    // 100 / 80 = 640 in blue. Half of the area has a weight of 512 and goes half of the way.
    EXPECT_EQ(applied(blank().paint({}, kWall)), (awb_gain_t{1024, 512, 640}));
    EXPECT_EQ(applied(half(kWall)), (awb_gain_t{768, 512, 576}));
    EXPECT_EQ(sa_get_ref_w_light_weight(kSensor, 1, 160, AWB_LIGHT_D), 50);
    EXPECT_EQ(applied(blank()), kUnityGain) << "the curve gives a weight, but there is no block";

    // This light is not in the colour's `light_mask`, so from here on the blocks count only
    // through a window.
    block.light = AWB_LIGHT_T;
    tuning.ref_w_windows[2] = {.enable = 1, .box = kEverywhere, .gain_r = 256, .gain_b = 0, .min_cells = 25};
    EXPECT_EQ(applied(blank().paint({}, kWall)), kUnityGain) << "this layout has no windows";
    nvram.config_id = SA_NVRAM_CFG_ID_REF_WINDOWS;
    EXPECT_EQ(applied(blank().paint({}, kWall)), (awb_gain_t{513, 512, 641}));

    restart();
    sa_set_enable(kSensor, true);
    estimate(blank().paint({}, kWall));
    EXPECT_EQ(sa_apply_ref_w_color_gain(kSensor, 160, kUnityGain), (awb_gain_t{513, 512, 641}))
        << "an init keeps the tuning's colours and windows";
}

TEST_F(SunCorrections, AMatchWindowTakesWeightFromItsBlocks)
{
    tuning.match_windows[3] = {.enable = 1,
                               .strength = 0x7F000020, // the high byte is not part of it
                               .luma_fade = 20,
                               .lv_fade = 20,
                               .box = kEverywhere,
                               .class_mask = {1 | 1 << kGrass, 0},
                               .luma = {50, 100},
                               .lv = {100, 140}};
    load();
    estimate(half(kGrass));
    // Holds the lower row only, since `estimate` overwrites one entry per column in each row. The
    // match count covers both rows.
    EXPECT_THAT(reductions, ElementsAre(32, 32, 0, 0)) << "the background matches no mask";
    EXPECT_EQ(debug().match_count, 4U);

    block.sum.g = 110 * block.count;
    // Level 110 is 10 above its range and light value 90 is 10 below, each half of a fade of 20:
    // 32 / 2 / 2 = 8.
    estimate(half(kGrass), 90);
    EXPECT_THAT(reductions, ElementsAre(8, 8, 0, 0)) << "halfway down both fades";
}

} // namespace
} // namespace awb::test
