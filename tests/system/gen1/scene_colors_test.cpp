// Scene colours that lie in a light's area: extra colours, excluded colours and the sky.
#include "chroma_eq/debug_info.h"
#include "simulator/assist_inputs.h"
#include "simulator/faces.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/face_v1.h"
#include "support/debug_blocks.h"
#include "system/gen1/estimate_fixture.h"

namespace awb::test {
namespace {

// This covers the whole range of levels, so brightness does not decide whether a block belongs to
// a window.
constexpr awb_bounds_t kAnyLevel{0, 255};
// A range of light values. With the ramp of 20 used here it fades in from 40 to 60: nothing at 40,
// a quarter at 45, half at 50 and all at the default of 80.
constexpr awb_bounds_t kBright{60, 180};

/// A wall that looks like a grey under tungsten, beside a true grey in daylight.
class SceneColors : public EstimateTest {
protected:
    // Writes a fresh entry into the tuning and returns a reference to it, so further changes must
    // come before the shot. It pulls nothing until a test sets gain_factor. The wall fills 384 of
    // the 768 blocks, just enough for full confidence by area.
    awb_extra_color_t& older_color()
    {
        return normal.extracolor.colors[3] = {.mode = AWB_EXTRA_COLOR_ON,
                                              .counter_max = 4,
                                              .lv_ramp = 20,
                                              .gain = gain_of(kShade),
                                              .window = window_around(wall, 20),
                                              .level = kAnyLevel,
                                              .lv = kBright,
                                              .count = {0, 384},
                                              .inside_weight = 100};
    }

    // Unlike the older kind, this one needs the tuning source changed, so call it before the
    // camera is built. Boxes are numbered from 1 in a colour: window box 1 is boxes[0], and
    // detection box 48 is boxes[47], a wide one around D50. The index 5 is also that of the
    // colour's gates and its mix settings.
    awb_extra_color_v30_t& newer_color()
    {
        setup.source = sim::TuningSource::kDatabase;
        normal.extracolorv30.boxes[0] = {window_around(wall, 40), kAnyLevel};
        normal.extracolorv30.boxes[47] = {window_around(grey(kD50), 150), kAnyLevel};
        return normal.extracolorv30.colors[5] = {.mode = AWB_EXTRA_COLOR_ON,
                                                 .windows = {{1, {50, 100}}},
                                                 .activity = {20, kBright, 0, 100},
                                                 .gain_factor = 256,
                                                 .target = {.ratio = gain_of(kShade)},
                                                 .counter_max = 4};
    }

    /// The frame's own mix, pulled `share` of the way to the gain of shade.
    testing::Matcher<const awb_gain_t&> pulled(double share) const
    {
        // The base of the pull assumes that both halves of the frame count alike. A scene that
        // upsets this balance needs an expected gain of its own.
        return GainNear(mixed(unaware, gain_of(kShade), share), 1);
    }

    // Keep these members in this order: the scene is made from the wall, and members are
    // initialised as they are declared.
    const sim::Color wall = grey(kTungsten);
    const sim::Scene scene = halves(wall, grey(kD65));
    const awb_gain_t unaware = mixed(gain_of(kTungsten), gain_of(kD65), 0.5);
};

TEST_F(SceneColors, AnExcludedColourLeavesTheStatistics)
{
    // A strength of 32 removes the wall's blocks altogether, which leaves daylight alone. At a
    // light value of 40, the foot of the ramp, nothing is removed.
    awb_exclude_color_t& color = normal.excludecolor.colors[7];
    color = {.strength = 32,
             .level_ramp = 25,
             .lv_ramp = 20,
             .window = window_around(wall),
             .level = {30, 100},
             .lv = kBright};
    EXPECT_THAT(gain(scene), GainNear(gain_of(kD65), 1));
    EXPECT_THAT(gain(scene, 40), GainNear(unaware, 1));

    const auto wall_share = [&](const sim::Scene& shown, int light_value) {
        return shoot(shown, light_value).awb_info.light_prob.p[AWB_LIGHT_T];
    };
    // Half of the wall's weight is left, and 0.5 / (0.5 + 1) is 33 percent.
    EXPECT_EQ(wall_share(halves(wall * 1.8, grey(kD65)), 80), 33) << "half-way down the ramp of levels";
    // A strength over 32 is not cut before the ramp is applied. If it were, a quarter of the ramp
    // would leave the wall three quarters of its weight, a share of about 43 instead of 16.
    color.strength = 100;
    EXPECT_EQ(wall_share(scene, 45), 16) << "a quarter up the ramp of light values, at a strength of 100";
}

TEST_F(SceneColors, AnOlderColourPullsTheGainByItsArea)
{
    // The confidences multiply: full by area and light value gives the whole pull, and a light
    // value of 50 gives half of it.
    awb_extra_color_t& color = older_color();
    color.gain_factor = 256;
    EXPECT_THAT(gain(scene), pulled(1));
    EXPECT_THAT(gain(scene, 50), pulled(0.5));
    // The same 384 blocks are now a quarter of the 1536 wanted.
    color.count.high = 2 * 768;
    EXPECT_THAT(gain(scene), pulled(0.25));
    // A watched colour is still looked for, but it must not change the gain.
    color.mode = AWB_EXTRA_COLOR_WATCH;
    EXPECT_THAT(gain(scene), pulled(0));
}

TEST_F(SceneColors, TheTunedGainFollowsTheColourThatWasFound)
{
    awb_extra_color_t& color = older_color();
    color.gain_factor = 256;
    // The colour found lies 15 units off the middle of its window on both axes, still inside the
    // reach of 20. The target moves by the same offset, so the result is not shade itself but a
    // point equally far from it.
    color.correction = 64;
    EXPECT_THAT(gain(sim::Scene(off(kTungsten, 15, 15))), NeutralWithin(2, off(kShade, 15, 15)));
}

TEST_F(SceneColors, AColourLowersTheProbabilityOrTheTrustOfALight)
{
    // No gain_factor is set, so the colour acts only through the light. Tungsten drops to a
    // quarter of its weight, and the daylight half gets 1 / 1.25 = 0.8.
    awb_extra_color_t& color = older_color();
    color.light_weight[AWB_LIGHT_T] = 12;
    color.p2_factor = 16;
    EXPECT_THAT(gain(scene), GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.8), 1));

    // The first effect is switched off to show the second alone. A frame full of the wall has no
    // other light to mix with, so lower trust moves the gain towards D65, which is expected at a
    // light value of 120.
    color.p2_factor = 0;
    color.daylight_factor = 16;
    EXPECT_THAT(gain(sim::Scene(wall), 120), GainNear(blended(gain_of(kD65), gain_of(kTungsten), 0.25), 1));
}

TEST_F(SceneColors, InVideoAColourFadesInOverItsCounter)
{
    // The counter runs up to 4, so it adds a quarter with each estimate. Together with the filter
    // the first pull is 4/7 * 1/4 and the second 6/7 * 2/4; from the third on the filter is full
    // and only the counter is left.
    older_color().gain_factor = 256;
    sim::Camera camera(tuning, setup);
    camera.set(AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE, uint32_t{1});
    camera.show(scene);
    // The confidence is filtered over three estimates, with the weights 4, 2 and 1.
    for (const double share : {4.0 / 7 / 4, 6.0 / 7 / 2, 0.75, 1.0, 1.0})
        EXPECT_THAT(camera.film().awb_sync_input_dx2.target_gain, pulled(share));
}

TEST_F(SceneColors, ANewerColourNeedsItsWindowsFilledNearTheirMiddle)
{
    awb_extra_color_v30_t& color = newer_color();
    EXPECT_THAT(gain(scene), pulled(1));
    // The colour lies 30 units from the middle of a box that reaches 40, at 75 percent of the way
    // to its edge. Confidence falls from full at 50 percent to none at 100, so half is left.
    const sim::Color near_edge = off(kTungsten, 0, 30);
    EXPECT_THAT(gain(sim::Scene(near_edge)), GainNear(mixed(white_gain(near_edge), gain_of(kShade), 0.5), 3));

    // A second window is added that nothing in the scene fills.
    normal.extracolorv30.boxes[1] = {window_around(grey(kHorizon)), kAnyLevel};
    color.windows[2].box = 2;
    // Half of the frame counts as 512 of 1024. The mean with the empty window is 256, a quarter of
    // the range.
    color.coverage = {.mean_enable = 1, .mean = {0, 1024}};
    EXPECT_THAT(gain(scene), pulled(0.25)) << "one window holds half of the frame, the other nothing";
    // By the minimum, one empty window is enough to refuse the colour.
    color.coverage = {.minimum_enable = 1, .minimum = 1};
    EXPECT_THAT(gain(scene), pulled(0));
    // There are 48 boxes. A number beyond them must be skipped instead of counting as an empty
    // window, which would hold the minimum at zero.
    color.windows[2].box = 49;
    EXPECT_THAT(gain(scene), pulled(1)) << "a box that does not exist is no window";

    normal.extracolorv30.cct_gates[5][0].cct = {2000, 9000};
    EXPECT_THAT(gain(scene), pulled(0)) << "a gate stays shut without a colour sensor";
}

TEST_F(SceneColors, TheDetectionWindowConfirmsTheColourAndNamesTheLight)
{
    awb_extra_color_v30_t& color = newer_color();
    // The daylight half lies in the detection window and counts as 512 of 1024. That is half-way
    // between 256 and 768, so the confidence is half-way between 20 and 100, at 60.
    color.detection_box = 48;
    color.detection_area = {256, 768};
    color.detection_value = {20, 100};
    normal.extracolorv30.mix[5].area_mode = AWB_COLOR_AREA_MULTIPLY;
    EXPECT_THAT(gain(scene), pulled(0.6));
    // With the wall alone the detection window is empty. The colour is then refused outright,
    // without even the lower value of 20.
    EXPECT_THAT(gain(sim::Scene(wall)), GainNear(gain_of(kTungsten), 1));

    // Equal ends make the detected area irrelevant, so the cases differ only in the gain that the
    // ratio is applied to: the frame's mix, D50 as reference, the daylight found in the detection
    // window, or the fused light. No source has a weight here, and the fused light is then D50.
    color.detection_value = {100, 100};
    const struct {
        int mode;
        awb_gain_t base;
    } cases[] = {{AWB_COLOR_TARGET_RELATIVE, unaware},
                 {AWB_COLOR_TARGET_REFERENCE, gain_of(kD50)},
                 {AWB_COLOR_TARGET_DETECTED, gain_of(kD65)},
                 {AWB_COLOR_TARGET_FUSED, gain_of(kD50)}};
    for (const auto& c : cases) {
        color.target = {.mode = c.mode, .ratio = {563, 512, 461}};
        EXPECT_THAT(gain(scene), GainNear(scaled(c.base, 1.1, 0.9), 1)) << "target mode " << c.mode;
    }
}

TEST_F(SceneColors, WithADetectionWindowBlocksCountByTheirDistanceFromIt)
{
    awb_extra_color_v30_t& color = newer_color();
    color.detection_box = 48;
    color.detection_value = {100, 100};
    // The pull on the gain is off and only the weight of the blocks is reduced. A reduction of 24
    // in 32 leaves the wall a quarter, and 0.25 / 1.25 is the 20 percent expected.
    color.gain_factor = 0;
    color.block_factor = 256;
    normal.extracolorv30.common = {.block_distance = {150, 160, 400}, .block_reduction = {0, 24, 32}};
    EXPECT_EQ(shoot(scene).awb_info.light_prob.p[AWB_LIGHT_T], 20);
}

TEST_F(SceneColors, TheColourSensorConfirmsAColourNamesItsLightAndOpensItsGate)
{
    sim::tune_color_sensor(tuning);
    // The sensor's own share would move the mix, and the result could no longer be compared with
    // pulled().
    sim::fill(normal.colorsensor.basic.neutral_gain_ratio, 0); // it takes no share of the mix itself
    awb_extra_color_v30_t& color = newer_color();
    color.detection_box = 48;
    color.detection_value = {100, 100};
    // A sensor reading far from the wall confirms the colour with 100; one close to the wall's own
    // light leaves only 1 percent.
    color.sources = {.distance = {150, 200, 250}, .distance_value = {100, 1, 1}};
    color.sources.weight[AWB_COLOR_SOURCE_SENSOR] = 1;
    color.sources.confidence[AWB_COLOR_SOURCE_SENSOR] = {0, 100};
    const auto gain_at = [&](float cct) {
        sim::Camera camera(tuning, setup);
        camera.set(AWB_ALGO_CTRL_SET_CS_INFO, sim::color_reading(cct));
        return camera.shoot(scene).pv_awb_gain;
    };
    EXPECT_THAT(gain_at(5000), pulled(1));
    EXPECT_THAT(gain_at(sim::info(kTungsten).cct), pulled(0.01)) << "the wall may well be a grey under this light";

    // The gate opens over 2000 K below its range, from 4000 to 6000, so 5000 K is half-way.
    normal.extracolorv30.cct_gates[5][0] = {.ramp = 2000, .cct = {6000, 7000}};
    EXPECT_THAT(gain_at(5000), pulled(0.5));
    // A ratio of one makes the target the fused light itself. At 6500 K the gate is fully open,
    // and the sensor names D65 in place of the D50 used without a source.
    color.target = {.mode = AWB_COLOR_TARGET_FUSED, .ratio = kUnityGain};
    EXPECT_THAT(gain_at(6500), GainNear(gain_of(kD65), 2));
}

TEST_F(SceneColors, AFaceConfirmsOrDoubtsAColourAndALargeOneDoesSoMore)
{
    sim::tune_face_assist(tuning);
    sim::fill(normal.faceast.ast_calcp3_tab.y, 0); // it takes no share of the mix itself
    // The face covers cells of both halves equally, so whatever becomes of its blocks, the two
    // lights stay balanced as pulled() expects.
    normal.facecmn.avoid_face_en = AWB_AVOID_FACE_WINDOWS;
    awb_extra_color_v30_t& color = newer_color();
    color.detection_box = 48;
    color.detection_value = {100, 100};
    // Here doubt stops at 50, so a face that looks lit by the wall's light halves the pull but
    // does not end it.
    color.sources = {.distance = {150, 160, 170}, .distance_value = {100, 50, 50}};
    color.sources.weight[AWB_COLOR_SOURCE_FACE] = 1;
    color.sources.confidence[AWB_COLOR_SOURCE_FACE] = {0, 100};
    normal.extracolorv30.common = {.face_confidence = {0, 5000}, .face_factor = {100, 100}};
    const auto gain_with_face_under = [&](sim::Light light) {
        constexpr sim::Rect kFace{48, 32, 32, 32}; // as much of it on either half
        const sim::Scene portrait =
            sim::Scene(scene).paint(kFace, sim::kSampleSensor.see(sim::kLightSkin, light, 3000));
        sim::Camera camera(tuning, setup);
        camera.set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(portrait, {{kFace}}));
        return camera.shoot(portrait).pv_awb_gain;
    };
    EXPECT_THAT(gain_with_face_under(kD50), pulled(1));
    EXPECT_THAT(gain_with_face_under(kTungsten), pulled(0.5));

    // The factor now grows with the face's confidence. The 1.4 lies two fifths of the way from 100
    // to 200, and 50 / 1.4 gives 35. With both ends at 100, as before, the size made no
    // difference.
    normal.extracolorv30.common.face_factor.high = 200;
    EXPECT_THAT(gain_with_face_under(kTungsten), pulled(0.35)) << "a doubt of 50 divides by 1.4";

    color.target = {.mode = AWB_COLOR_TARGET_FUSED, .ratio = kUnityGain};
    EXPECT_THAT(gain_with_face_under(kD65), GainNear(gain_of(kD65), 2));
}

TEST_F(SceneColors, TheHostAndTheDebugInformationLearnWhichColoursWereFound)
{
    // The older colours are the conditions 16 to 31. Of these, 16 is watched but absent, and 19 to 26 are half seen.
    older_color().count.high = 768;
    // The copies are taken after the count is raised to 768, so each is half seen. Entry 0 is
    // changed only after its copy, or the change would be lost.
    auto& colors = normal.extracolor.colors;
    std::fill_n(colors + 4, 7, colors[3]);
    colors[0] = colors[3];
    colors[0].mode = AWB_EXTRA_COLOR_WATCH;
    colors[0].window = window_around(grey(kHorizon));
    // In turn: condition 19, which is seen; 16, watched but absent; 17 and 40, which are not set
    // up here; and 0, which asks for nothing. An absent but watched colour still answers 1, with a
    // confidence of 0.
    const uint8_t asked[] = {20, 17, 18, 41, 0}; // counted from 1
    std::copy(std::begin(asked), std::end(asked), normal.misc.scene_detect);
    sim::Camera camera(tuning);
    camera.shoot(scene);

    const auto found = camera.get<awb_scene_detect_info_t>(AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO);
    EXPECT_THAT(found.detected, testing::ElementsAre(1, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(found.confidence, testing::ElementsAre(50, 0, 0, 0, 0, 0, 0, 0));

    const awb1_dbg_extra_colors_t record = DebugBlocks(camera).info.gen1.extra_colors;
    // Eight colours are half seen, but the record holds six of them. They are kept in order from
    // 19, so the last is 24.
    EXPECT_EQ(record.count, 6);
    EXPECT_EQ(record.weighted[5].condition, 24);
    EXPECT_EQ(record.weighted[5].window_count[0], 384);
    EXPECT_EQ(record.watched.condition, 16);
}

TEST_F(SceneColors, SkyAlongTheBluestBorderPullsTheGain)
{
    const sim::Color sky = sim::kBlueSky.under_d65 * 8;
    const awb_gain_t shade = gain_of(kShade);
    const awb_gain_t noon = gain_of(kD50);
    const auto point = [](int position, const awb_gain_t& gain) {
        return awb_sky_point_t{position, static_cast<int32_t>(gain.r), static_cast<int32_t>(gain.b)};
    };
    // The points form a curve over the position within the window, in percent. The sky lies at the
    // middle, 50, half-way between noon at 25 and shade at 75, hence the equal mix below.
    normal.sky = {.enable = 1,
                  .counter_max = 300,
                  .lv_ramp = 20,
                  .points = {point(0, noon), point(25, noon), point(75, shade), point(100, shade)},
                  .window = window_around(sky, 100),
                  .level = kAnyLevel,
                  .lv = kBright,
                  .count = {64, 192},
                  .inside_weight = 100};
    const awb_gain_t sky_gain = mixed(noon, shade, 0.5);
    const auto under_sky = [&](int rows) { return sim::Scene(wall).paint({.height = rows}, sky); };

    // 32 rows of cells are 8 rows of 32 blocks, 256 in all and above the 192 needed for full
    // confidence. 16 rows give 128 blocks, half-way from 64 to 192.
    EXPECT_THAT(gain(under_sky(32)), GainNear(sky_gain, 1));
    EXPECT_THAT(gain(under_sky(16)), GainNear(mixed(gain_of(kTungsten), sky_gain, 0.5), 1));
    EXPECT_THAT(gain(under_sky(32), 40), GainNear(gain_of(kTungsten), 1));
    // Only the bluest border is looked at. The strip at the bottom wins, but its colour is outside
    // the sky's window, so the real sky at the top no longer pulls.
    EXPECT_THAT(gain(under_sky(32).paint({.y = 64}, {100, 100, 4000})), GainNear(gain_of(kTungsten), 1))
        << "another border is bluer";
    EXPECT_THAT(gain(sim::Scene(sky), 120), GainNear(gain_of(kD65), 1)) << "a colour that is everywhere is no sky";
}

} // namespace
} // namespace awb::test
