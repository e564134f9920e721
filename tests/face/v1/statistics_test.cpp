// From the detector's boxes to windows, and from their blocks to a face colour.
#include <array>

#include "bench.h"
#include "face/v1/stats/feature_regions.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class FaceWindowing : public FaceBench {
protected:
    // Only the first face_num entries of the block belong to faces, so the copy stops there and a
    // matcher on the result also checks how many windows there are.
    static std::vector<face_win_t> windows()
    {
        const auto block = ask<face_win_block_t>(FACE_CTRL_GET_FACE_WIN);
        return {block.windows.begin(), block.windows.begin() + block.face_num};
    }
};

// Areas are given as left, top, width and height in blocks, while a window holds its inclusive
// corners: 6 x 4 blocks at (10, 20) end at (15, 23).
TEST_F(FaceWindowing, AWindowIsScaledAboutItsMiddleAndStaysOnTheGrid)
{
    struct Case {
        int ratio;
        sim::Rect area;
        face_win_t expected;
    };
    // The ratio is a percentage. 0 and 401 leave the box as it is, and 10 gives the same window as
    // 50, where both ends of six columns move in by one. At 150, four columns become six, from 9
    // to 14. In the grid's lower left corner the column and the row that would stick out are cut
    // off, which leaves 0 to 4 and 35 to 39.
    for (const Case& c : {Case{0, {10, 20, 6, 4}, {10, 20, 15, 23}},
                          {50, {10, 20, 6, 6}, {11, 21, 14, 24}},
                          {10, {10, 20, 6, 6}, {11, 21, 14, 24}},
                          {150, {10, 20, 4, 4}, {9, 19, 14, 24}},
                          {150, {0, 36, 4, 4}, {0, 35, 4, 39}},
                          {401, {10, 20, 6, 4}, {10, 20, 15, 23}}}) {
        param.common.win_ratio = c.ratio;
        start();
        frame({{c.area}});
        const auto [left, top, right, bottom] = c.expected;
        EXPECT_THAT(windows(), ElementsAre(FieldsAre(left, top, right, bottom))) << c.ratio;
    }
}

// The limit applies to the boxes as they arrive, before the bad ones are dropped. Six come in and
// the first five are looked at. Four of those fail, yet the good sixth box does not move up into a
// free place.
TEST_F(FaceWindowing, BoxesWithoutTwoRowsAndColumnsGetNoWindowAndTheLimitCountsThem)
{
    param.common.face_limit = 5;
    prop.log_en = 1;
    start();
    awb_fd_info_t detected{.face_num = 6};
    // A block is 50 units wide here. In turn: no width at all; 10 units inside one column; exactly
    // one column; left and right swapped; a box far outside the field, cut to -1000..-800 by
    // 800..1000 and so to columns 0 to 3 and rows 36 to 39; and a good box beyond the limit.
    const std::array<awb_face_rect_t, 6> areas{{{-1000, 0, -1000, 200},
                                                {100, 0, 110, 200},
                                                {0, 0, 50, 200},
                                                {200, 0, 0, 200},
                                                {-5000, 800, -800, 5000},
                                                {0, 0, 200, 200}}};
    for (size_t i = 0; i < areas.size(); ++i)
        detected.face[i].area = areas[i];
    detector_frame(detected);

    EXPECT_THAT(windows(), ElementsAre(FieldsAre(0, 36, 3, 39)));
    EXPECT_THAT(log.text(), HasSubstr("FaceLimit(5), FaceNum(5)"));
    EXPECT_THAT(log.text(), HasSubstr("Face area check error!!! Idx:0"));
    EXPECT_THAT(log.text(), HasSubstr("WinBlk convert error, Idx:1"));
}

TEST_F(FaceWindowing, TheOldWindowsStayWhileBothUsersAreOffButNotAcrossAChangeOfGrid)
{
    start();
    show(kSkin);
    // avoid_face_en does not count as a user of the windows: with it on and the other two off, a
    // frame without faces leaves the earlier window in place.
    enable = {.ast_en = 1, .ast_force_dis = 1, .avoid_face_en = 1};
    show_nobody();
    EXPECT_EQ(windows().size(), 1);

    // The old window was laid out on a grid of another width, so its block numbers mean nothing on
    // the new one. The configuration alone must clear it, without a frame in between.
    config.win_num_x = 8;
    send(FACE_CTRL_SET_CONFIG, config);
    EXPECT_EQ(windows().size(), 0);
}

TEST_F(FaceWindowing, DebugSwitchesOverrideTheTuningAndOffBeatsOn)
{
    start();
    const auto state = [](const face_enable_t& switches) {
        send(FACE_CTRL_SET_ENABLE, switches);
        return ask<face_enable_state_t>(FACE_CTRL_GET_ENABLE);
    };
    // The forced value 2 replaces the 1 of avoid_face_en. In the next case the force_dis switch
    // brings the same 2 down to 0.
    EXPECT_THAT(state({.ast_force_en = 1, .aifa_run_en = 1, .avoid_face_en = 1, .avoid_face_force = 2}),
                FieldsAre(true, true, false, 2));
    EXPECT_THAT(state({.pref_force_en = 1, .avoid_face_force = 2, .avoid_face_force_dis = 1}),
                FieldsAre(false, false, true, 0));
    // aifa_run_en has no effect while the ast switch is off, and pref stays off although both its
    // normal and its forcing switch are set.
    EXPECT_THAT(state({.aifa_run_en = 1, .pref_en = 1, .pref_force_en = 1, .pref_force_dis = 1, .avoid_face_en = 1}),
                FieldsAre(false, false, false, 1));
}

// Both rounds send the same box and the same verdict, so only the mode can make the difference: in
// mode 0 the face is still detected, in mode 1 it is not.
TEST_F(FaceWindowing, ThePortraitVerdictSilencesTheFacesOnlyInPortraitMode)
{
    for (const int mode : {0, 1}) {
        param.pref.ast_portrait_mode = mode;
        start();
        awb_fd_info_t detected = sim::detect(scene, {{kMiddle}});
        detected.frame_info = {.fd_flag = 1, .fd_value = 1};
        detector_frame(detected);
        EXPECT_EQ(result().is_detect, mode == 0);
    }
}

class FaceMeasuring : public FaceBench {
protected:
    /// Of kMiddle, 12..27: blocks 15..23, which is 81 of the 256.
    static constexpr sim::Rect kCentral{15, 15, 9, 9};
    /// 48 blocks of hair along the top.
    static constexpr sim::Rect kFringe{12, 12, 16, 3};
    static constexpr sim::Color kHair{320, 480, 640};
};

// The middle enters with weight 3 against 1 for the whole window, hence the share of 0.75. Skin
// fills 81 of 256 blocks, about 0.316, so its final share is 0.316 / 4 + 0.75 = 0.829. The ratio
// of 1000 says that no block was left out.
TEST_F(FaceMeasuring, ModeZeroMixesTheWindowsMeanWithThatOfItsMiddle)
{
    param.common.central_weight = 3;
    start();
    scene.paint(kCentral, kSkin);
    frame({{kMiddle}});
    const sim::Color whole = sim::mix(kWall, kSkin, 81.0 / 256);
    EXPECT_EQ(face_color(), eight_bit(sim::mix(whole, kSkin, 0.75)));
    EXPECT_EQ(rows().assist.avg_color_ratio, 1000);

    // Two rows have a middle of one row, which does not count.
    frame({{{12, 15, 16, 2}}});
    EXPECT_EQ(face_color(), eight_bit(sim::mix(kWall, kSkin, 9.0 / 16)));
}

// The hair covers rows 12 to 14 and the middle starts at row 15, so the reference colour is pure
// skin and the 48 hair blocks fail against it. A mode of -1 behaves like modes 1 to 3.
TEST_F(FaceMeasuring, TheOtherModesLeaveOutBlocksUnlikeTheMiddle)
{
    scene.paint(kMiddle, kSkin).paint(kFringe, kHair);
    for (const int mode : {1, 2, 3, -1}) {
        param.common.stat_mode = mode;
        start();
        frame({{kMiddle}});
        EXPECT_EQ(face_color(), eight_bit(kSkin)) << mode;
        EXPECT_EQ(rows().assist.avg_color_ratio, 813) << mode; // 208 of 256
        EXPECT_THAT(rows().stats.face_avg_xy, PointNear(calibration.point(kSkin), 3)) << mode;
    }
}

// With a weight of zero there is no middle to compare with. Mode 1 then averages the full window,
// hair included at 48 / 256, whereas mode 2 reports a failure and leaves the colour at zero.
TEST_F(FaceMeasuring, WithoutACentralWeightModeOneFiltersNothingAndModeTwoFails)
{
    scene.paint(kMiddle, kSkin).paint(kFringe, kHair);
    param.common.central_weight = 0;
    param.common.stat_mode = 1;
    start();
    frame({{kMiddle}});
    EXPECT_EQ(face_color(), eight_bit(sim::mix(kSkin, kHair, 48.0 / 256)));

    param.common.stat_mode = 2;
    start();
    EXPECT_EQ(frame({{kMiddle}}), kFaceNoStatistics);
    EXPECT_EQ(face_color(), Rgb{});
}

// The fringe has the ratios of skin and differs only in level, so a test of colour alone would
// keep it. The window's mean is 0.8125 + 0.1875 x 0.25 = 0.86 of the skin's level, more than three
// times that of the fringe.
TEST_F(FaceMeasuring, SkinFarFromTheWindowsMeanLevelIsLeftOut)
{
    param.common.stat_mode = 2;
    start();
    scene.paint(kMiddle, kSkin).paint(kFringe, kSkin * 0.25);
    frame({{kMiddle}});
    EXPECT_EQ(face_color(), eight_bit(kSkin));
    EXPECT_EQ(rows().stats.avg_color_ratio_raw, 813);
}

TEST_F(FaceMeasuring, UnsureLandmarksAndAnUnevenMiddleLowerTheConfidence)
{
    param.common.stat_mode = 2;
    // The curve falls by half a point per unit of distance. Landmarks trusted to 60 lack 40, which
    // gives 100 - 40 / 2 = 80, and the full share of 1000 is cut to 800 by it.
    param.common.cv_curve = {.x = {0, 100, 200}, .y = {100, 50, 0}};
    scene.paint(kMiddle, kSkin);
    start();
    frame({{.area = kMiddle, .landmark_confidence = 60}});
    EXPECT_EQ(rows().stats.chroma_dist, 40);
    EXPECT_EQ(rows().stats.stat_cv, 80);
    EXPECT_EQ(rows().assist.avg_color_ratio, 800);

    param.ast.pose_pen_mode = 1;
    start();
    frame({{.area = kMiddle, .landmark_confidence = 60}});
    EXPECT_EQ(rows().stats.chroma_dist, 50); // 40 x 40 / 32

    // The first of the middle's six parts is black: a sixth of the penalty of 120, doubled without landmarks.
    scene.paint({15, 15, 5, 3}, {});
    frame({{kMiddle}});
    EXPECT_EQ(rows().stats.dist_var, 20);
    EXPECT_EQ(rows().stats.chroma_dist, 40);
}

// The patches come as brow, bridge, nose, left cheek and right cheek, with inclusive corners.
// Later tests paint exactly these blocks for a face at (10, 10) of 20 x 20, so a change of the
// geometry here moves their painted areas too.
TEST_F(FaceMeasuring, FeaturesLieWhereTheLandmarksPutThem)
{
    // Eyes at y = -100, centred on x = -200 and 200; mouth from x = -150 to 150 at y = 300.
    const face_fd_info_t detected =
        face_fd_info_convert(sim::detect(scene, {{.area = {10, 10, 20, 20}, .landmark_confidence = 100}}));
    EXPECT_THAT(place_face_features(detected.face[0], {10, 10, 29, 29}, config),
                ElementsAre(FieldsAre(18, 11, 22, 15),   // the nose (row 21) and the mouth (26) mirrored over row 18
                            FieldsAre(19, 16, 21, 18),   // a quarter of the way up to there
                            FieldsAre(17, 19, 21, 23),   // 126 units around (0, 60)
                            FieldsAre(13, 19, 17, 23),   // around (-225, 100)
                            FieldsAre(22, 19, 26, 23))); // around (225, 100)
}

TEST_F(FaceMeasuring, FeaturesThatDoNotLookLikeSkinLoseTheirSay)
{
    const sim::Color skin = sim::kSampleSensor.see(sim::kLightSkin, kD50, 3200);
    const sim::Color green{skin.r * 0.7, skin.g, skin.b * 0.7};
    param.common.stat_mode = 2;
    param.common.landmark_weight = 1;
    param.common.lm_wt = {0, 100, 0, 100};
    // The threshold is wide so that the green blocks survive the comparison with the middle.
    // Otherwise they would be gone before the weights of the patches could matter.
    param.common.chroma_thr = 1000;
    const sim::Faces faces{{.area = {10, 10, 20, 20}, .landmark_confidence = 100}};
    scene.paint(faces[0].area, skin).paint({18, 11, 5, 5}, green);

    start();
    frame(faces);
    // The brow is one patch of five. Green has 0.7 of the skin's red, so the mix holds 1 - 0.2 x
    // 0.3 = 0.94 of it.
    EXPECT_NEAR(face_color().r, sim::mix(skin, green, 0.2).r / 16, 1);

    // Entries 0 to 3 keep their weight and the later ones drop to zero. The green brow then loses
    // its fifth, and the result is the skin's colour alone.
    for (awb_face_shift_tables_t& tables : param.ast.ast_shift_wt_tbl)
        std::fill(tables.below + 4, std::end(tables.below), 0);
    start();
    frame(faces);
    EXPECT_EQ(face_color(), eight_bit(skin));
}

// The black area spans columns 13 to 26 and rows 11 to 23, which covers the five patches. The
// colour must then come from the blocks that are left, with no landmark share in it.
TEST_F(FaceMeasuring, FeaturesThatGiveNoColourLoseTheirWeightButLowerTheConfidence)
{
    param.common.stat_mode = 2;
    param.common.landmark_weight = 1;
    const sim::Faces faces{{.area = {10, 10, 20, 20}, .landmark_confidence = 100}};
    scene.paint(faces[0].area, kSkin).paint({13, 11, 14, 13}, {}); // of the middle, only the last row is left
    param.common.luma_ratio = 4;
    start();
    frame(faces);

    const awb1_dbg_face_stats_t stats = rows().stats;
    EXPECT_EQ(face_color(), eight_bit(kSkin));
    EXPECT_EQ(stats.landmark_weight, 0);
    EXPECT_EQ(stats.dist_var, 80); // four of six parts are missing
    EXPECT_EQ(stats.chroma_dist, (80 + 120) / 2);
}

TEST_F(FaceMeasuring, CheeksThatDifferMoreFromEachOtherThanFromTheBrowAreTakenForSideLight)
{
    param.common.stat_mode = 3;
    param.common.landmark_weight = 1;
    start();
    const sim::Faces faces{{.area = {10, 10, 20, 20}, .landmark_confidence = 100}};
    scene.paint(faces[0].area, kSkin);
    frame(faces);
    EXPECT_EQ(rows().stats.cand_score, 0);
    EXPECT_EQ(rows().stats.lat_wt, 0);

    // One octave in B/R is a distance of 256.
    scene.paint({22, 19, 5, 5}, {kSkin.r / std::sqrt(2), kSkin.g, kSkin.b * std::sqrt(2)});
    frame(faces);
    const awb1_dbg_face_stats_t stats = rows().stats;
    EXPECT_EQ(stats.lat_wt, 100);
    EXPECT_NEAR(stats.lat_adj, 256.0 / 5, 2);
    EXPECT_EQ(stats.cand_score, stats.disp_score - stats.lat_adj);
}

// The areas are 100, 400 and 300 blocks. The third is too dark to count in spite of its size, so
// the first has 100 / 500 = 0.2 of the say.
TEST_F(FaceMeasuring, FacesAreAveragedBySizeWithoutThoseTooDarkOrTooUnlikeTheLargest)
{
    constexpr sim::Color kOther{800, 800, 800};
    const sim::Faces faces{{{0, 0, 10, 10}}, {{10, 10, 20, 20}}, {{30, 10, 10, 30}}};
    scene.paint(faces[0].area, kOther).paint(faces[1].area, kSkin).paint(faces[2].area, {15, 100, 100});
    param.common.stat_mode = 2;
    start();
    frame(faces);
    EXPECT_EQ(face_color(), eight_bit(sim::mix(kSkin, kOther, 0.2)));
    EXPECT_EQ(rows().stats.max_size_idx, 1);
    // Sizes are in detector units with both ends included: 20 blocks are 1000 units, and so 1001
    // positions each way.
    EXPECT_EQ(rows().stats.max_size, 1001 * 1001);

    // With these two settings the small grey face is dropped for being unlike the largest, and
    // only the skin remains.
    param.common.size_reduce_en = 1;
    param.common.ast_outlier_zero = 255;
    start();
    frame(faces);
    EXPECT_EQ(face_color(), eight_bit(kSkin));
}

// Red alone adds up to 2000 x 16,384 = 32,768,000, so a further factor of 132 would already pass
// 32 bits. The scene is rebuilt because its size has to match the grid.
TEST_F(FaceMeasuring, ABrightFaceThatFillsTheLargestGridOverflowsNoSum)
{
    constexpr sim::Color kBright{2000, 1600, 1200};
    config.win_num_x = config.win_num_y = 128;
    scene = sim::Scene(kBright, 128, 128);
    param.common.luma_ratio = 255;
    param.common.stat_mode = 3;
    start();
    frame({{{0, 0, 128, 128}}});
    EXPECT_EQ(face_color(), eight_bit(kBright));
    EXPECT_THAT(rows().stats.face_avg_xy, PointNear(calibration.point(kBright), 4));
}

} // namespace
} // namespace awb::test
