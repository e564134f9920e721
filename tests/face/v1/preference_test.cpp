// Moving the gain so that skin gets its preferred colour.
#include "bench.h"
#include "face/v1/preference/correction.h"
#include "face/v1/preference/hue_solver.h"

namespace awb::test {
namespace {

using testing::FieldsAre;

/// The face has a hue of 12 degrees and a saturation of 35.7 %; the tolerance of its target starts at 21 degrees.
class FacePreference : public FaceBench {
protected:
    static constexpr sim::Color kRuddy{1400, 1000, 900};

    struct Look {
        double hue;        ///< degrees
        double saturation; ///< percent
    };

    /// For a colour that stays redder than green, and greener than blue.
    static Look look(const awb_gain_t& gain, const sim::Color& color = kRuddy)
    {
        const double r = color.r * gain.r, g = color.g * gain.g, b = color.b * gain.b;
        // The hue formula for red as the largest channel and blue as the smallest; r must differ
        // from b. For kRuddy at equal gains it is 60 * 100 / 500 = 12 degrees and 100 * 500 / 1400
        // = 35.7 %. A factor common to all three gains cancels out.
        return {60 * (g - b) / (r - b), 100 * (r - b) / r};
    }

    awb_gain_t preferred()
    {
        // The status is not checked, so a refused prediction that writes nothing shows up as a
        // gain of zeros.
        awb_gain_t gain{};
        face_ctrl(kSensor, FACE_CTRL_PREF_PRED, input_of(in), output_of(gain));
        return gain;
    }

    // Starts over on each call, so edits to param take effect and no hold or smoothing is carried
    // over from an earlier shot. Tests that need that history call show() and preferred() on the
    // running handle instead.
    awb_gain_t shoot(const sim::Color& color = kRuddy)
    {
        start();
        show(color);
        return preferred();
    }

    // The table is in thousandths, so the gain may move by its whole size and the hue solution is
    // not cut short.
    void allow_any_correction() { sim::fill(param.pref.pref_restrict_tab, 1000); }

    // The last entry that is set, index 5, is D, which thus decides the target alone.
    face_pref_pred_in_t in{.awb_gain = kUnityGain, .ref_gain = kUnityGain, .light_prob = {0, 0, 0, 0, 0, 100}};
};

TEST_F(FacePreference, BothCorrectionsReachTheHueOneRaisingTheSaturationAndOneLoweringIt)
{
    allow_any_correction();
    for (const sim::Color& color : {kRuddy, sim::Color{1300, 1000, 600}}) {
        // The target of 23 degrees has a tolerance of 2 on each side. kRuddy's 12 degrees lie
        // below it and end at 21; the other colour has 60 * 400 / 700 = 34.3 degrees and ends at
        // 25.
        const double wanted = color.r == kRuddy.r ? 21 : 25; // the nearer end of the tolerance
        param.pref.pref_os_lv = {};
        const Look raised = look(shoot(color), color);
        param.pref.pref_os_lv = {0, 50, 0, 100};
        const Look lowered = look(shoot(color), color);
        EXPECT_NEAR(raised.hue, wanted, 1) << color.b;
        EXPECT_NEAR(lowered.hue, wanted, 1.5) << color.b;
        EXPECT_GT(raised.saturation, lowered.saturation);
    }
}

TEST_F(FacePreference, AFaceThatIsNotSkinColouredAtAllIsMadeSo)
{
    // Blue is the strongest channel here and red the weakest, which is a hue of 210 degrees, far
    // outside the order of channels that look() needs. The corrected colour has to be back in that
    // order for the check to hold.
    constexpr sim::Color kBluish{900, 1000, 1100};
    allow_any_correction();
    EXPECT_NEAR(look(shoot(kBluish), kBluish).hue, 25, 1);
}

TEST_F(FacePreference, TheFaceIsJudgedUnderBothGains)
{
    // Red is doubled under the first gain and blue under the second: 700 becomes 1400 in one and
    // 450 becomes 900 in the other. The expected face combines these two, and its hue is 60 *
    // (1000 - 900) / (1400 - 900) = 12 degrees.
    in.awb_gain = {1024, 512, 512};
    in.ref_gain = {512, 512, 1024};
    const awb_gain_t gain = shoot({700, 1000, 450});
    EXPECT_THAT(rows().pref.curr_face, FieldsAre(1400, 900));
    // The root's offset of (370, -439) shrinks by 100 / 439 to (84, -100). Applied to awb_gain
    // that is 1024 * 1.084 = 1110 and 512 * 0.9 = 461.
    EXPECT_EQ(rows().pref.hue.current, 12000);
    // The raising root is (1370, 561), and the restriction of a tenth binds B.
    EXPECT_THAT(gain, GainNear({1110, 512, 461}));
}

TEST(FaceHueSolver, WithoutARootTheLastRatioStaysForFourFramesAndThenRelaxes)
{
    face_v1_handle_t handle;
    // A reference into the handle: assigning to it below replaces the ratio that the solver holds
    // on to.
    FaceRatio& ratio = handle.pref.correction.gain_ratio;
    const auto without_root = [&] {
        // x * x + 1 = 0 has no real root. The lambda returns a copy of the ratio, a snapshot after
        // that frame.
        EXPECT_FALSE(solve_hue_equation(handle, {.a = 1, .b = 0, .c = 1}, kUnitRatio));
        return ratio;
    };
    EXPECT_EQ(without_root(), kUnitRatio) << "there is no last ratio";

    // 2x² - 5x + 2 = 0 has the roots 2 and 0.5, which are 2000 and 500 in thousandths. This
    // success must come first, since the hold needs a last ratio.
    ASSERT_TRUE(solve_hue_equation(handle, {.a = 2, .b = -5, .c = 2, .h_ctrl = 1000}, kUnitRatio));
    EXPECT_THAT(handle.pref.correction.add_sat_ratio, FieldsAre(2000, 500));
    ratio = {1080, 998};
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_THAT(without_root(), FieldsAre(1080, 998));
    EXPECT_THAT(without_root(), FieldsAre(1070, 999)); // an eighth of the way, and at least one
    // 70 / 8 = 8.75 counts as 9, and the second part has arrived at 1000.
    EXPECT_THAT(without_root(), FieldsAre(1061, 1000));
}

TEST(FacePullToSquare, MovesAlongTheRayToTheNearerEdge)
{
    // Both offsets, 100 and -50, are within the limit, so the point stays where it is.
    EXPECT_THAT(fpref_pull_to_square({1100, 950}, 100), FieldsAre(1100, 950));
    // The larger offset decides the scale: (400, -100) times 100 / 400 is (100, -25).
    EXPECT_THAT(fpref_pull_to_square({1400, 900}, 100), FieldsAre(1100, 975));
    // Here the second offset is the larger one, and -150 / 4 = -37.5 leaves 962.5, which is cut to
    // 962.
    EXPECT_THAT(fpref_pull_to_square({850, 1400}, 100), FieldsAre(962, 1100));
    // With a limit of zero the square is the unit point itself.
    EXPECT_THAT(fpref_pull_to_square({700, 700}, 0), FieldsAre(1000, 1000));
}

TEST_F(FacePreference, TheRestrictionShrinksNearTheTargetAndIsReplacedForAPaleFace)
{
    // The table has a step of 10 light values, so (80 + 40) / 10 = 12. The settings of this test
    // add up: each shot keeps those made for the shots before it.
    param.pref.pref_restrict_tab[12] = 200; // at the light value plus 40
    shoot();
    EXPECT_EQ(rows().pref.correction.curr_restrict, 200);

    param.pref.pref_converge_en = 1;
    param.pref.pref_hue_span = 1800; // 36 degrees at this restriction, of which the face is 9 off
    shoot();
    // 200 * 9 / 36 = 50.
    EXPECT_EQ(rows().pref.correction.curr_restrict, 50);

    param.pref.pref_sat_target_en = 1;
    sim::fill(param.pref.pref_light_target, awb_hue_sat_t{23000, 45714});
    param.pref.pref_sat_span = 1000; // 20 %, of which it is 10 off
    shoot();
    // The saturation asks for 200 * 10 / 20 = 100 and the hue for 50; the larger one wins.
    EXPECT_EQ(rows().pref.correction.curr_restrict, 100);

    param.pref.pref_under_sat_hi = 45000;
    param.pref.pref_under_sat_low = 40000;
    param.pref.pref_new_restrict = 300;
    // With the tolerance of 20 the range fades in from 70 to 90, and the light value of 80 is
    // halfway. The restriction is therefore 100 + (300 - 100) / 2 = 200.
    param.pref.pref_tc_lv = {90, 120};
    param.pref.pref_tc_lv_tol = 20;
    param.pref.pref_os_high_ct = {0, 100, 0, 100};
    shoot();
    EXPECT_EQ(rows().pref.correction.curr_restrict, 200); // halfway into those light values
    EXPECT_EQ(rows().pref.correction.curr_oversat, 50);
}

TEST_F(FacePreference, ASaturationTargetPicksTheMixOfTheTwoCorrections)
{
    param.pref.pref_sat_target_en = 1;
    param.pref.pref_sat_tol = 1000;
    // Below, at and above the face's own saturation, so a fixed mix could not meet all three.
    for (const double target : {30.0, 35.7, 42.0}) {
        sim::fill(param.pref.pref_light_target, awb_hue_sat_t{23000, static_cast<int32_t>(1000 * target)});
        EXPECT_NEAR(look(shoot()).saturation, target, 1.5);
    }
}

TEST_F(FacePreference, TheTargetGoesByTheLightsProbabilitiesOrByTheZoneThatTheFaceLiesIn)
{
    // A different hue for each light, in steps of 4000, lets the expected number tell which lights
    // took part.
    for (int light = 0; light < AWB_LIGHT_NUM; ++light)
        sim::fill(param.pref.pref_light_target[light], awb_hue_sat_t{10000 + 4000 * light, 1});
    // The first entry is the strobe's and does not count while the strobe is off: (25 * 14000 + 75
    // * 30000) / 100 = 26000. With it on, the sum is divided by 150.
    in.light_prob = {50, 25, 0, 0, 0, 75};
    shoot();
    EXPECT_EQ(rows().pref.ref_hue, 26000); // of T's 14000 and D's 30000
    prop.strobe_on = true;
    shoot();
    EXPECT_EQ(rows().pref.ref_hue, 15333); // 20667 with the strobe's 10000, and half of the way there again
    prop.strobe_on = false;

    // The zones below are laid out around the measured point, so the cases do not depend on where
    // the calibration puts the face.
    const auto [x, y] = rows().stats.face_avg_xy;
    struct Case {
        awb_face_zones_t zones;
        int hue;
    };
    // In the second case y is in the middle of a span, and in the third x is; their hues of 24000
    // and 32000 fall between the steps of the lights, as a blend does.
    for (const Case& c : {Case{{{100, 140}, x + 20, x + 10, x - 10, x - 20, y, y - 10}, 22000},
                          {{{100, 140}, x + 20, x + 10, x - 10, x - 20, y + 5, y - 5}, 24000},
                          {{{100, 140}, x + 5, x - 5, x - 10, x - 20, y + 10, y}, 32000},
                          {{{100, 140}, x + 40, x + 30, x + 20, x + 10, y, y - 10}, 14000},
                          {{{60, 100}, x + 40, x + 30, x + 20, x + 10, y, y - 10}, 24000}}) {
        param.pref.zones = c.zones;
        shoot();
        EXPECT_EQ(rows().pref.ref_hue, c.hue);
    }
}

TEST_F(FacePreference, AFemaleFaceMovesTheTargetAtOnceInAPhotographAndGraduallyInVideo)
{
    param.pref.pref_gender_en = 1;
    param.pref.pref_gender_ofs.hue = -5000;
    scene.paint(kMiddle, kRuddy);
    for (const int speed_mode : {0, 1}) {
        prop.speed_mode = speed_mode;
        start();
        frame({{.area = kMiddle, .female = true}});
        preferred();
        // The full offset gives 23000 - 5000 = 18000. In video the first frame goes a fiftieth of
        // the way, 100.
        EXPECT_EQ(rows().pref.ref_hue, speed_mode == 0 ? 18000 : 22900);
    }
}

TEST_F(FacePreference, ConfidencesScaleTheCorrectionAndTheLightValuesGain)
{
    // No room for the hue correction, so the gain of the light value's table shows by itself.
    sim::fill(param.pref.pref_restrict_tab, 0);
    // Entry 8 belongs to the light value of 80. The channels left at zero come out as 512, which
    // is unity.
    param.pref.pref_gain_tab[8] = {912, 0, 0};
    EXPECT_THAT(shoot(), GainNear({912, 512, 512}));

    // The confidence falls from 100 to 0 over the width outside the range. The face's ratio of
    // 1400 is halfway from 1300 to 1500, and its green of 1000 / 16 = 62.5 halfway from 75 down to
    // 50. Together they leave a quarter: 512 + 400 / 4 = 612.
    param.pref.pref_rg_range = {.lo = 1000, .hi = 1300, .width = 200, .outside = 0, .inside = 100};
    param.pref.pref_g_range = {.lo = 75, .hi = 200, .width = 25, .outside = 0, .inside = 100};
    EXPECT_THAT(shoot(), GainNear({612, 512, 512}));
}

TEST_F(FacePreference, FewNeutralBlocksHandTheGainToTheSpatialOne)
{
    sim::fill(param.pref.pref_restrict_tab, 0);
    param.pref.pref_spatial_p0_curve = {0, 1, 0, 100};
    param.pref.pref_spatial_p1_curve = {10, 30, 100, 0};
    // A light value of 80 is halfway, which mixes the two gains below to {1536, 512, 768}; divided
    // by the calibration's {2, 1, 2} that is {768, 512, 384}.
    param.pref.pref_spatial_lv = {60, 100};
    param.spatial_gain = {{{1024, 512, 512}, {2048, 512, 1024}}};
    param.stat_cal = {1024, 512, 1024};
    // The second curve gives the spatial gain a weight of 100 % up to 10 neutral blocks and none
    // from 30 on. At 20 blocks it is half, so red is (512 + 768) / 2 = 640.
    for (const auto& [neutral_num, gain] :
         {std::pair{5, awb_gain_t{768, 512, 384}}, {20, {640, 512, 448}}, {30, kUnityGain}}) {
        in.neutral_num = neutral_num;
        EXPECT_THAT(shoot(), GainNear(gain)) << neutral_num;
    }
}

// With no hue correction and the same table gain at all light values, the face asks for a red of
// 1024 where unity is 512. Red alone then shows how far the output has moved or faded.
class FacePreferenceVideo : public FacePreference {
protected:
    FacePreferenceVideo()
    {
        prop.speed_mode = 1;
        sim::fill(param.pref.pref_restrict_tab, 0);
        sim::fill(param.pref.pref_gain_tab, awb_gain_t{1024, 512, 512});
    }

    uint32_t red_without_face()
    {
        show_nobody();
        return preferred().r;
    }
};

TEST_F(FacePreferenceVideo, TheOutputFollowsAtTheTunedSpeedAndTheFaceColourWithItsInertia)
{
    param.pref.pref_smooth = 3;
    EXPECT_EQ(shoot().r, 1024);
    in.awb_gain.r = 612;
    show(kRuddy);
    // The new target is 1024 * 612 / 512 = 1224, and a quarter of the 200 is covered in one frame.
    EXPECT_EQ(preferred().r, 1024 + 200 / 4);
    // The old colour has a weight of 3 against 1 for the new 1400 * 612 / 512 = 1673.
    EXPECT_EQ(rows().pref.curr_face.rg, (3 * 1400 + 1673) / 4);
}

TEST_F(FacePreferenceVideo, TheLastGainFadesAfterTheFaceHasGone)
{
    // At full speed the output reaches its target in the same frame, so the steps below are those
    // of the confidence alone.
    param.pref.speed = 100;
    param.common.conf_dec.dft = 25;
    shoot();
    // The confidence drops by 25 a frame and scales the distance of 512 from unity: 75 % of it is
    // 384, which makes 896.
    for (const uint32_t red : {896, 768, 640, 512})
        EXPECT_EQ(red_without_face(), red);
    EXPECT_FALSE(ask<face_enable_state_t>(FACE_CTRL_GET_ENABLE).pref_on);

    show(kRuddy);
    EXPECT_EQ(preferred().r, 1024);
}

TEST_F(FacePreferenceVideo, AFaceThatReturnsAfterTheHoldHasFadedIsApproachedFromTheCurrentGain)
{
    prop.log_en = 1;
    param.common.step.dft = 1;
    for (const int decrement : {100, 25}) {
        SCOPED_TRACE(decrement);
        param.common.conf_dec.dft = decrement;
        // Nothing came before the first face, so it is taken at once.
        EXPECT_EQ(shoot().r, 1024);
        // Drops what the first shot logged, so the message has to come from the fade.
        log.clear();
        uint32_t red = 0;
        // One frame at a decrement of 100, four at 25: in both cases just enough to bring the
        // confidence to zero.
        for (int frame = 0; frame < 100 / decrement; ++frame)
            red = red_without_face();
        EXPECT_EQ(red, 512);
        EXPECT_THAT(log.text(), testing::HasSubstr("PrevFacePrefGain Abnormal, one channel of gain is 0"));

        show(kRuddy);
        EXPECT_EQ(preferred().r, 512 + (1024 - 512) * 25 / 100); // the tuned speed of 25 % from the current gain
    }
}

TEST_F(FacePreferenceVideo, AnotherSceneOrAPhotographEndsTheHold)
{
    shoot();
    // A change of 50 still counts as the same scene. The single step after it ends the hold
    // because the change is measured from the last frame with a face, where it adds up to 51.
    in.awb_gain.b += 50;
    EXPECT_GT(red_without_face(), 1000);
    in.awb_gain.b += 1;
    EXPECT_EQ(red_without_face(), 512);

    shoot();
    // The shot before this took the changed blue gain as its new base, so the light value is the
    // one thing that differs.
    prop.lv += 11;
    EXPECT_EQ(red_without_face(), 512);

    shoot();
    prop.speed_mode = 0;
    EXPECT_EQ(red_without_face(), 512);
}

} // namespace
} // namespace awb::test
