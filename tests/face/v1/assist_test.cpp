// From a face colour to a neutral point, the trust in it, and what happens over time.
#include "bench.h"
#include "face/v1/assist/face_list.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

/// Without rotation, the grey face lies at the origin, and the tuned points are laid out around it.
class FaceAssist : public FaceBench {
protected:
    static constexpr sim::Color kGrey{1000, 1000, 1000};

    /// A light's neutral lies this far from the skin under it.
    static constexpr awb_xy_t kSkinToNeutral{100, -50};

    FaceAssist()
    {
        config.rotation = {256, 0};
        put_face_at({0, 0});
    }

    /// `point` is relative to the skin under F. T, WF, D and S lie along X, 200 apart.
    void put_face_at(awb_xy_t point)
    {
        constexpr awb_xy_t kSkinPoints[AWB_LIGHT_NUM]{{0, 30},   {-400, 0}, {-200, 0}, {0, 0},
                                                      {0, -300}, {200, 0},  {400, 0},  {200, -300}};
        for (int light = 0; light < AWB_LIGHT_NUM; ++light) {
            sim::fill(param.ast.ast_ref_face_xy[light], kSkinPoints[light] - point);
            const awb_xy_t neutral = param.light_xy[light] = kSkinPoints[light] - point + kSkinToNeutral;
            param.light_area_box[light] = {neutral.x + 90, neutral.x - 90, neutral.y + 25, neutral.y - 25};
        }
        // The strobe's neutral lies just 30 from F's, so its box would overlap F's and make the
        // predicted light ambiguous.
        param.light_area_box[AWB_LIGHT_STB] = {};
    }

    void shoot(const sim::Rect& area = kMiddle)
    {
        start();
        show(kGrey, area);
    }

    // Continues from the state at hand, unlike shoot, which starts afresh; a test calls start
    // itself before the first film. Video mode stays on afterwards.
    void film(int frames, const sim::Color& color = kGrey, const sim::Rect& area = kMiddle)
    {
        prop.speed_mode = 1;
        while (frames-- > 0)
            show(color, area);
    }

    /// What the face takes of a light's probability of 100, when that light is `apart` from the face's neutral.
    static face_p3_result_t split(int light = AWB_LIGHT_D, awb_xy_t apart = {})
    {
        face_p3_result_t answer;
        const face_p3_query_t query{.light = light, .p3 = 100, .light_xy = apart, .offset = result().neut_xy};
        face_ctrl(kSensor, FACE_CTRL_CALC_P3, input_of(query), output_of(answer));
        return answer;
    }
};

// The tolerance is 20. A face 100 beyond S keeps a shift of 80, so its neutral is 20 nearer S; one
// 15 beyond T keeps none and lands on T's own neutral. At {50, 0} the face is a quarter of the way
// from F to D, hence 75 and 25. The last face sits on the eighth light's skin, but that light is
// off the locus and D gets the weight.
TEST_F(FaceAssist, BandWeightsGoToTheTwoNeighboursOnTheLocusAndOnlyWhatExceedsTheToleranceShiftsTheNeutral)
{
    struct Case {
        awb_xy_t face;
        std::array<int32_t, AWB_LIGHT_NUM> weights;
        awb_xy_t neutral; ///< relative to kSkinToNeutral from the face
    };
    for (const Case& c : {Case{{50, 0}, {0, 0, 0, 75, 0, 25, 0, 0}, {0, 0}},
                          {{-300, 20}, {0, 50, 50, 0, 0, 0, 0, 0}, {0, -20}},
                          {{-415, 0}, {0, 100, 0, 0, 0, 0, 0, 0}, {15, 0}},
                          {{500, 0}, {0, 0, 0, 0, 0, 0, 100, 0}, {-20, 0}},
                          {{200, -300}, {0, 0, 0, 0, 0, 100, 0, 0}, {0, 20}}}) {
        put_face_at(c.face);
        shoot();
        EXPECT_EQ(std::to_array(rows().assist.ref_wei), c.weights) << c.face;
        EXPECT_EQ(result().neut_xy, kSkinToNeutral + c.neutral) << c.face;
    }
}

TEST_F(FaceAssist, NearestWeightsFallWithDistanceAndHeedTheStrobeOnlyWhileItIsOn)
{
    param.ast.ast_weight_method = 1;
    // F at 80 gets 50 + 50; D at 120 gets 50 x 4/9 + 50 x 2/3.
    put_face_at({80, 0});
    // The factors are (80/120) squared and 80/120. D thus has about 55 against F's 100, which
    // makes 35 % and 65 %.
    shoot();
    EXPECT_THAT(rows().assist.ref_wei, ElementsAre(0, 0, 0, 65, 0, 35, 0, 0));
    EXPECT_EQ(rows().assist.nearest_distance, 80);

    // The face now lies on the strobe's own skin point and 30 from F's, yet F is the nearest light
    // until the strobe is on.
    put_face_at({0, 30});
    shoot();
    EXPECT_EQ(rows().assist.nearest_light, AWB_LIGHT_F);
    prop.strobe_on = true;
    shoot();
    EXPECT_THAT(rows().assist.ref_wei, ElementsAre(100, 0, 0, 0, 0, 0, 0, 0));

    param.ast.ast_w_d2 = param.ast.ast_w_d = 0;
    start();
    EXPECT_EQ(frame({{kMiddle}}), kFaceNoStatistics);
    EXPECT_EQ(result().is_detect, 0);
}

TEST_F(FaceAssist, WithOnlyThePreferenceOnTheNearestLightIsThatOfTheFacesFeatures)
{
    param.ast.ast_weight_method = 1;
    param.common.stat_mode = 2;
    param.common.landmark_weight = 1;
    param.common.lm_wt = {0, 100, 0, 100};
    enable.ast_en = 0;
    put_face_at({80, 0});
    start();
    scene.paint(kMiddle, kGrey);
    statistics_frame(sim::detect(scene, {{.area = kMiddle, .landmark_confidence = 100}}));
    // The features are as grey as the face, so they too lie 80 from the skin under F.
    EXPECT_EQ(rows().assist.nearest_distance, 80);
    EXPECT_EQ(rows().assist.nearest_light, AWB_LIGHT_F);
}

TEST_F(FaceAssist, TheGainUndoesTheNeutralsDistanceFromShadeTimesTheTunedFactors)
{
    // A factor of 512 stands for 1, so these are 2 for red and a half for blue. The neutral lies
    // 256 below shade's in X, one octave of B/R, which puts red at 1414 for a green of 1000.
    // Undoing that gives gains of 362 and 724, and the factors turn them into 724 and 362.
    sim::fill(param.ast.ast_mult, awb_face_mult_t{1024, 256});
    put_face_at({400 - 256, 0});
    shoot();
    // An octave less of B/R than in shade.
    EXPECT_THAT(result().gain, GainNear({724, 512, 362}, 1));
    EXPECT_NEAR(result().neut_rgb.r, 1414, 10);
    EXPECT_EQ(result().pred_light, AWB_LIGHT_D);
}

TEST_F(FaceAssist, TheSkinPointsFollowTheFacesLevelOrTheLightValue)
{
    std::ranges::copy(std::array{25, 50, 100}, param.ast.ast_node);
    for (auto& nodes : param.ast.ast_ref_face_xy)
        nodes[2].y += 100;
    shoot();
    EXPECT_EQ(rows().assist.target_xy.y, 25); // G 1000 is a quarter of the way from 800 to 1600
    // Light value 80 is 60 % of the way from node 50 to node 100.
    param.ast.ast_interp_by_lv = 1;
    shoot();
    EXPECT_EQ(rows().assist.target_xy.y, 60);
}

TEST_F(FaceAssist, AnEnlargedAreaTakesInANeutralBeyondTheEndOfTheLocus)
{
    // The face is 130 beyond S and its neutral, after the tolerance of 20, is 110 beyond that of
    // S. The box ends at 90, or at 120 once enlarged.
    put_face_at({530, 0});
    shoot();
    EXPECT_EQ(result().pred_light, AWB_LIGHT_NONNEU);
    param.ast.light_area_enlarge = 30;
    shoot();
    EXPECT_EQ(result().pred_light, AWB_LIGHT_S);
}

TEST_F(FaceAssist, TheShiftConfidenceComesFromTheTableOfTheLightsGroupAndTheShiftsSide)
{
    for (int group = 0; group < AWB_FACE_GROUP_NUM; ++group) {
        // Weights count against 256, so 64, 128 and 192 give 25, 50 and 75 %. A shift of 70 less
        // the tolerance of 20 is 50, which lands on entry 2; 45 leaves 25, which does not reach it
        // and keeps full confidence.
        param.ast.ast_shift_wt_tbl[group].above[2] = 64 * (group + 1);
        param.ast.ast_shift_wt_tbl[group].below[2] = 0;
    }
    struct Case {
        awb_xy_t face;
        int p2;
    };
    for (const Case& c : {Case{{200, 70}, 25}, {{0, 70}, 50}, {{-400, 70}, 75}, {{0, -70}, 0}, {{0, -45}, 100}}) {
        put_face_at(c.face);
        shoot();
        EXPECT_EQ(result().p2, c.p2) << c.face;
    }
}

TEST_F(FaceAssist, TheFacesShareOfALightIsTheProductOfItsConfidencesTimesTheDistanceCurve)
{
    param.ast.ast_p0_curve = {0, 32080, 0, 100}; // twice this face
    param.ast.ast_p1_tab[AWB_LIGHT_D][8] = 80;
    param.ast.ast_p5_en = 1;
    std::ranges::copy(std::array{0, 200, 300, 400, 500, 600}, param.ast.ast_p5_x);
    std::ranges::copy(std::array{100, 0, 0, 0, 0, 0}, param.ast.ast_p5_val);
    // The curve gives 50 % at a distance of 200 and 100 % at 400; calcp3_y_wei makes 200 along Y
    // count as 400 along X.
    param.ast.ast_calcp3_tab = {.x = {0, 200, 400}, .y = {0, 50, 100}};
    param.ast.calcp3_y_wei = 400;
    shoot();

    EXPECT_EQ(result().p0_out, 50);
    EXPECT_THAT(split(AWB_LIGHT_D, {400, 0}), FieldsAre(20, 80)); // 50 % x 80 % x 50 %
    EXPECT_THAT(split(AWB_LIGHT_D, {200, 0}), FieldsAre(10, 90));
    EXPECT_THAT(split(AWB_LIGHT_D, {0, 200}), FieldsAre(20, 80));
    EXPECT_THAT(split(AWB_LIGHT_D, {0, 0}), FieldsAre(0, 100));
    // The 80 % was tuned for D alone, so 50 % x 50 % remains. The non-neutral probability keeps
    // its full 100 although the face takes 25.
    EXPECT_THAT(split(AWB_LIGHT_NONNEU, {400, 0}), FieldsAre(25, 100));

    enable.ast_en = 0;
    send(FACE_CTRL_SET_ENABLE, enable);
    EXPECT_THAT(split(AWB_LIGHT_D, {400, 0}), FieldsAre(0, 100));
}

TEST_F(FaceAssist, ANewFaceIsTrustedOnceFourFramesAgreeAndItsSizeCountsDownSlowerThanUp)
{
    start();
    prop.speed_mode = 1;
    // An empty frame first makes the next face a new one, whose size confidence climbs from 0 and
    // is 25 after one frame. The trust p3 follows later: still 0 after four frames and 50 after
    // six.
    show_nobody();
    film(1);
    EXPECT_EQ(rows().assist.p0, 25);
    EXPECT_THAT(rows().assist.face_gain, FieldsAre(0, 0));
    film(3);
    EXPECT_EQ(result().p3, 0);
    film(2);
    EXPECT_EQ(result().p3, 50);
    film(20);
    EXPECT_EQ(split().p3, 100);

    film(1, kGrey, {12, 12, 2, 2});  // a tenth of the size that gives 100
    EXPECT_EQ(rows().assist.p0, 88); // 13 % of the way
}

TEST_F(FaceAssist, AChangeOfColourIsSmoothedAndDoubtedBeforeItIsBelieved)
{
    constexpr sim::Color kBluer{1000, 1000, 2000}; // at (256, 256)
    param.ast.ast_xy_smooth = 3;
    param.ast.ast_stable_tol = 2;
    put_face_at({0, 0});
    start();
    film(30, {1000, 1000, 1100}); // a point with a coordinate of 0 would count as none
    const awb_xy_t before = result().face_xy;
    film(1, kBluer);
    EXPECT_THAT(result().face_xy, PointNear(awb_xy_t{(3 * before.x + 256) / 4, (3 * before.y + 256) / 4}, 1));
    EXPECT_EQ(rows().assist.stable_status, 4);
    film(5, kBluer);
    EXPECT_EQ(result().p3, 75); // the five spare frames are used up
    film(25, kBluer);
    EXPECT_EQ(rows().assist.stable_status, 1);
    EXPECT_EQ(result().p3, 100);
}

TEST_F(FaceAssist, TheResultOfAFaceThatHasGoneIsHeldWhileItsConfidenceFades)
{
    // The hold loses 30 a frame here, from 100 to 70, 40 and 10, and the fourth empty frame ends
    // it. Detection and gain keep reporting the face for as long as some share is left.
    param.common.conf_dec = {.dft = 5, .ast = 30};
    start();
    film(30);
    const face_result_t seen = result();
    for (const int share : {70, 40, 10}) {
        show_nobody();
        EXPECT_EQ(split().p3, share);
        EXPECT_EQ(result().is_detect, 1);
        EXPECT_EQ(result().gain, seen.gain);
    }
    show_nobody();
    EXPECT_EQ(result().is_detect, 0);
    EXPECT_EQ(split().p3, 0);

    film(30);
    EXPECT_EQ(split().p3, 100) << "the reset has cost a tuned value";
}

TEST_F(FaceAssist, NothingIsHeldBeforeTheFirstFace)
{
    prop.log_en = 1;
    prop.speed_mode = 1;
    // Makes the light-value limit as wide as the step from 0 to the present value, so the scene
    // counts as unchanged and the hold is refused for want of an earlier target.
    param.common.ast_gone_lv_thr = prop.lv; // the light value of before the first frame is 0
    start();
    show_nobody();
    for (const char* channel : {"R", "G", "B"})
        EXPECT_THAT(log.text(), HasSubstr(std::string("[FastGone] rPrevTarget ") + channel + "Gain is 0.\n"));
    EXPECT_THAT(log.text(), testing::Not(HasSubstr("SumProb")));
    EXPECT_EQ(result().is_detect, 0);
}

TEST_F(FaceAssist, ADetectorThatFlickersDoesNotEndTheHold)
{
    start();
    film(30);
    // A single frame with the face brings the share back to 100; otherwise the blinks would add up
    // to 90 and then 85.
    for (int blink = 0; blink < 3; ++blink) {
        show_nobody();
        EXPECT_EQ(split().p3, 95) << blink;
        film(1);
        EXPECT_EQ(rows().assist.stable_status, kFaceStable);
    }
}

TEST_F(FaceAssist, OnlyVideoOfTheSameSceneHoldsAndBeyondThePortraitModesItNeverFades)
{
    struct Case {
        int speed_mode, lv, portrait_mode, share;
    };
    // The cases are a still, a light value that has moved by 11, one that has moved by 10 and is
    // still the same scene, and a portrait mode under which the share does not fade. The speed
    // mode has to be set after film, which puts it at 1.
    for (const Case& c : {Case{0, 80, 0, 0}, {1, 91, 0, 0}, {1, 90, 1, 95}, {1, 80, 2, 100}}) {
        param.pref.ast_portrait_mode = c.portrait_mode;
        prop.lv = 80;
        start();
        film(30);
        prop.speed_mode = c.speed_mode;
        prop.lv = c.lv;
        show_nobody();
        EXPECT_EQ(split().p3, c.share) << c.lv << ", " << c.portrait_mode;
    }
}

/// The grey face is the skin of the first reference, or of the second when it is surely of race 2.
class FaceRaceMode : public FaceAssist {
protected:
    // Positions in xy_table, so the order must match the points copied in the constructor.
    enum Point : uint8_t { kOrigin, kFar, kWarm, kCool, kOutdoor };

    FaceRaceMode()
    {
        awb_faceast_Param& ast = param.ast;
        ast.ast_multi_face = ast.fd_map_en = 1;
        std::ranges::copy(std::array<awb_xy_t, 5>{{{0, 0}, {0, 500}, {-200, 0}, {200, 0}, {200, 100}}}, ast.xy_table);
        ast.refs[3] = {.enable = 1, .tol = 20, .face_xy = kOrigin, .node_num = 1, .neutral_a = {kWarm}};
        ast.refs[5] = {.enable = 1, .tol = 20, .face_xy = kFar, .node_num = 1, .neutral_a = {kCool}};
        // For race 2 the two references trade skin points, so the same grey face matches reference
        // 5 and gets kCool instead of kWarm.
        ast.further_race_xy[0][3] = kFar;
        ast.further_race_xy[0][5] = kOrigin;
        sim::fill(ast.race_cv_range, awb_bounds_t{0, 100});
        sim::fill(ast.race_wt, uint8_t{100});
        sim::fill(ast.size_wt, uint8_t{100});
        scene.paint({}, kGrey * 3);
    }
};

// The weights 2500 and 20000 are 1 to 8, so X is (200 - 1600) / 9 = -155.6. Integer division cuts
// that to -155, and the extra -1 gives the rounded -156.
TEST_F(FaceRaceMode, EachFaceGetsTheNeutralOfItsRaceAndTheyCombineBySizeAndRace)
{
    param.ast.race_wt[2] = 50;
    // The 20 x 20 face has a size ratio of 250 and so weight 200. The 10 x 10 face has a quarter
    // of its area, about 62, and 200 x 62 / 250 is about 50.
    std::ranges::copy(std::array<uint16_t, 4>{0, 250, 500, 1000}, param.ast.size_ratio_thr);
    std::ranges::copy(std::array<uint8_t, 4>{0, 200, 200, 200}, param.ast.size_wt);
    start();
    // A face that gets no window comes first, with another race.
    frame({{.area = {0, 30, 1, 1}, .race = 2}, {.area = {0, 0, 10, 10}, .race = 2}, {{20, 20, 20, 20}}});

    // Weights 50 x 50 and 200 x 100.
    EXPECT_EQ(result().neut_xy, (awb_xy_t{(200 - 8 * 200) / 9 - 1, 0}));
    EXPECT_EQ(result().neut_rgb.g, 3000);
    const awb1_dbg_face_list_t list = rows().assist.list;
    EXPECT_THAT(list.ref_wei, ElementsAre(30100, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(list.face[0],
                FieldsAre(200, 250, 20000, ElementsAre(100, 1000, 2000, 3000), awb_xy_t{}, awb_xy_t{-200, 0}));
    EXPECT_THAT(list.face[1].top_refs, ElementsAre(1100, 0, 2000, 3000));
    EXPECT_EQ(rows().detection.other[0].race, 2100);
}

// No tuning has the outlier switch on together with a list of several faces, so this sets it by hand.
TEST_F(FaceRaceMode, AnOutlierIsDroppedAndAFaceNearlyAsFarCountsForLess)
{
    // Up to 40 from the mean a face counts in full, from 140 not at all, and linearly between. The
    // second neutral is 90 from the mean of -190 and so counts half, 9 x 50, while the first keeps
    // 81 x 100: (-200 x 8100 - 100 x 450) / 8550 = -195. The third is 390 away.
    param.common.ast_outlier_full = 40;
    param.common.ast_outlier_zero = 140;
    face_v1_handle_t handle;
    handle.settings = face_settings_from(param, handle);
    handle.settings.size_reduce_en = true;
    // The neutrals lie at -200, -100 and 200. Their mean is -151, and -190 without the last.
    for (const auto& [xy, weight] : {std::pair{awb_xy_t{0, 0}, 81}, {{120, 0}, 9}, {{0, 500}, 10}})
        handle.stats.fd_map.push_back({.race = AWB_FACE_RACE_NONE, .xy = xy, .weight = weight});

    ASSERT_TRUE(predict_from_face_list(handle));
    EXPECT_EQ(handle.list.avg_xy.x, -190);
    EXPECT_NEAR(handle.list.faces[1].face_wei, 9 * 50, 9); // the distance is an approximation
    EXPECT_EQ(handle.list.faces[2].face_wei, 0);
    EXPECT_EQ(handle.ast.pred.neut.x, -195);
}

TEST_F(FaceRaceMode, AReferencesNeutralFollowsTheLightValueAndItsBlendCue)
{
    param.ast.fd_map_en = 0;
    // Light value 80 is three quarters of the way from 50 to 90, so X is -200 + 0.75 x 400 = 100.
    // The outdoor probability of 100 takes neutral_b entirely, the IR ratio of 40 takes 40 % of
    // it. Light values beyond the end nodes use the end node.
    param.ast.refs[3] = {.enable = 1,
                         .blend_range = {0, 100},
                         .node_num = 2,
                         .lv_node = {50, 90},
                         .neutral_a = {kWarm, kCool},
                         .neutral_b = {kWarm, kOutdoor}};
    prop.outdoor_prob = 100;
    prop.ir_ratio = 40;
    struct Case {
        uint8_t blend_mode;
        int lv;
        awb_xy_t neutral;
    };
    for (const Case& c : {Case{AWB_FACE_BLEND_NONE, 80, {100, 0}},
                          {AWB_FACE_BLEND_OUTDOOR, 80, {100, 75}},
                          {AWB_FACE_BLEND_IR, 120, {200, 40}},
                          {AWB_FACE_BLEND_IR, 20, {-200, 0}}}) {
        param.ast.refs[3].blend_mode = c.blend_mode;
        prop.lv = c.lv;
        shoot();
        EXPECT_EQ(result().neut_xy, c.neutral) << c.lv;
    }
}

TEST_F(FaceRaceMode, ReferencesThatCannotBeUsedAreSkipped)
{
    // Reference 0 claims nine nodes but lists eight, reference 1 points one past the table, and
    // reference 2 has two equal nodes, which leave no width to interpolate over. Reference 3 stays
    // usable despite its 255, because without a blend cue neutral_b is not read.
    param.ast.refs[0] = {.enable = 1, .node_num = 9, .lv_node = {1, 2, 3, 4, 5, 6, 7, 8}};
    param.ast.refs[1] = {.enable = 1, .node_num = 1, .neutral_a = {AWB_FACE_XY_ENTRIES}};
    param.ast.refs[2] = {.enable = 1, .node_num = 2, .lv_node = {50, 50}};
    param.ast.refs[3].neutral_b[0] = 255; // not in use
    prop.log_en = 1;
    shoot();

    const auto image = ask<face_v1_dbg_img_t>(FACE_CTRL_GET_DBG_IMG_INFO);
    EXPECT_THAT(std::span(image.ref_idx).first(image.ref_num), ElementsAre(3, 5));
    EXPECT_EQ(image.ref_wei[0], 100);
    EXPECT_EQ(image.ref_neut_xy[0], (awb_xy_t{-200, 0}));
    EXPECT_THAT(image.face_box[0], FieldsAre(12, 12, 28, 28));
    EXPECT_THAT(log.text(), HasSubstr("Neutral theshold table(50, 50, 0,"));
}

} // namespace
} // namespace awb::test
