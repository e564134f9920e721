// From the detector's boxes to each face's colour and grades.
#include "face/v2/bench.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

using FaceV2Measurement = FaceV2Bench;

TEST_F(FaceV2Measurement, TheModuleRunsOnlyWithItsTuningAndUnlessForcedOff)
{
    // Nothing has been sent to the handle yet, so the switch is refused for want of a tuning.
    EXPECT_EQ(send(FACE_CTRL_SET_ENABLE, enable), kFaceDisabled);
    enable.aifa_param_en = 0;
    EXPECT_EQ(prepare(), kFaceOk);
    EXPECT_THAT(ask<face_enable_state_t>(FACE_CTRL_GET_ENABLE), FieldsAre(true, false, false, 0));

    // Unlike in version 1, ast_force_en cannot turn the module on by itself. The forced off wins
    // over ast_en, and frame() still returns a result that carries the status.
    enable = {.ast_en = 0, .ast_force_en = 1};
    EXPECT_EQ(prepare(), kFaceDisabled);
    enable = {.ast_en = 1, .ast_force_dis = 1};
    EXPECT_EQ(frame().status, kFaceDisabled);
}

// The ratio is in 1024ths of the box, which reaches 8 blocks to each side of block 20. 512 gives 4
// blocks, 1536 gives 12, and 8192 would give 64 and is cut to the grid. At 0 the two differ: the
// central box shrinks to a single block, the widened one stays the face's own box.
TEST_F(FaceV2Measurement, TheCentralAndTheWidenedBoxFollowTheirRatiosWithinTheGrid)
{
    const struct {
        uint16_t ratio;
        int centre_from, centre_to, widened_from, widened_to;
    } cases[] = {
        {0, 20, 20, 12, 28}, {512, 16, 24, 16, 24}, {1024, 12, 28, 12, 28}, {1536, 8, 32, 8, 32}, {8192, 0, 39, 0, 39}};
    for (const auto& c : cases) {
        tuning.center_ratio = tuning.ext_ratio = c.ratio;
        frame();
        EXPECT_THAT(face.center_box, FieldsAre(c.centre_from, c.centre_from, c.centre_to, c.centre_to)) << c.ratio;
        EXPECT_THAT(face.ext_box, FieldsAre(c.widened_from, c.widened_from, c.widened_to, c.widened_to)) << c.ratio;
    }
    EXPECT_THAT(log.text(), HasSubstr("face 0 {whole area (12, 28, 12, 28), whole face size (289), "));
}

// A box counts its last row and column in its size but not in its statistics. That is why the good
// face has 17 x 17 blocks of size and 16 x 16 measured, and why the single column has a size of 17
// and nothing to measure. The overall status reports the failure although the colour comes from
// the good face.
TEST_F(FaceV2Measurement, ABoxOnTheEdgeIsUnusableAndOneOfASingleColumnHasNoStatistics)
{
    awb_fd_info_t detected = sim::detect(scene, {{kMiddle}, {kMiddle}, {kMiddle}});
    detected.face[0].area.right = 1000;
    detected.face[1].area.left = detected.face[1].area.right = -999;
    const face_result_t result = detector_frame(detected);
    EXPECT_THAT(result.faces[0], FieldsAre(kProcUnusable, kProcNoStatistics, 0, 0, 0, 0));
    EXPECT_THAT(result.faces[1], FieldsAre(kProcBox, kProcNoStatistics, 17, 0, AWB_FACE_RACE_NONE, 0));
    EXPECT_THAT(result.faces[2], FieldsAre(kProcBox, kProcMeasured, 17 * 17, 16 * 16, AWB_FACE_RACE_NONE, 0));
    EXPECT_EQ(result.status, kFaceNoStatistics);
    EXPECT_EQ(result.rg_ratio, kSkinColor.rg_ratio);
}

TEST_F(FaceV2Measurement, LandmarksPlaceFivePatchesUnlessOneLiesOutsideTheFace)
{
    // 32 x 24 blocks, with the eyes at (12, 14) and (28, 14), and the mouth from (16, 26) to (24, 26).
    const auto at = [](int block) { return block * 50 - 1000; };
    // Half the detector's confidence becomes 512 of 1024, as the fixture's confidence curve is
    // flat.
    awb_fd_info_t detected = sim::detect(scene, {{.area = {4, 8, 32, 24}, .landmark_confidence = 50}});
    auto& landmarks = detected.face[0].landmark;
    landmarks[AWB_LANDMARK_LEFT_EYE] = {at(8), at(14), at(16), at(14)};
    landmarks[AWB_LANDMARK_RIGHT_EYE] = {at(24), at(14), at(32), at(14)};
    landmarks[AWB_LANDMARK_MOUTH] = {at(16), at(26), at(24), at(26)};
    detector_frame(detected);
    EXPECT_EQ(face.proc_type, kProcLandmarks);
    EXPECT_EQ(face.lm_conf, 512);
    EXPECT_THAT(face.lm_box, ElementsAre(FieldsAre(19, 3, 21, 7), FieldsAre(19, 11, 21, 13), FieldsAre(17, 17, 23, 23),
                                         FieldsAre(9, 17, 15, 23), FieldsAre(25, 17, 31, 23)));

    // Row 33 lies below the box, whose lower edge is at 32. One such landmark is enough to give up
    // the patches for this face: it is measured as a plain box again.
    landmarks[AWB_LANDMARK_NOSE].y1 = at(33);
    detector_frame(detected);
    EXPECT_EQ(face.proc_type, kProcBox);
    EXPECT_EQ(face.lm_conf, 0);
}

// Two columns of wall and two of doubled skin flank twelve of skin. The mean R/G is (2 x 512 + 14
// x 1280) / 16 = 1184, which is 96 from the skin and much further from the wall, so a tolerance of
// 50 rejects both. With the landmarks' patches as reference only the wall goes, since doubled skin
// has the same ratios.
TEST_F(FaceV2Measurement, BlocksUnlikeTheCentreOrTheLandmarksPatchesAreRejected)
{
    scene.paint({12, 12, 2, 16}, kWall).paint({26, 12, 2, 16}, kSkin * 2);
    tuning.chroma_rej_en = 1;
    tuning.chroma_rej_tol = 50;
    frame();
    EXPECT_EQ(face.proc_status, kProcAllRejected) << "the box's own mean is like none of its blocks";
    EXPECT_EQ(handle.status, kFaceAllRejected);

    frame({{.area = kMiddle, .landmark_confidence = 100}});
    EXPECT_EQ(face.blk_count, 14 * 16);

    // The central box holds skin only and becomes the reference. Doubled skin is 1024 brighter,
    // one more than the tolerance, so its two columns go as well.
    tuning.box_blend_w = 0;
    tuning.center_blend_w = tuning.luma_rej_en = 1;
    tuning.luma_rej_tol = 1023;
    frame();
    EXPECT_EQ(face.blk_count, 12 * 16);
    EXPECT_EQ(face.color, kSkinColor);

    prop.hdr_ratio_valid = 1;
    // A ratio of 200 doubles the tolerance to 2046, and the bright columns are back.
    prop.hdr_ratio = 200;
    frame();
    EXPECT_EQ(face.blk_count, 14 * 16);
}

// Levels of 3072 and 1024 give weights of 768 and 256, so the left half counts three times. The
// ratios are averaged as such: R/G is (3 x 512 + 1280) / 4 = 704, not the ratio of averaged
// channels.
TEST_F(FaceV2Measurement, BlocksAreWeightedByAQuarterOfTheirLevel)
{
    scene.paint({12, 12, 8, 16}, kWall * 3);
    tuning.luma_w_en = 1;
    set_curve(tuning.luma_w_x, tuning.luma_w_y, {0, 1024, 2048, 4096}, {0, 1024, 1024, 1024});
    frame();
    EXPECT_THAT(face.color, FieldsAre((3 * 3072 + 1024) / 4, (3 * 512 + 1280) / 4, (3 * 1536 + 768) / 4));
}

// The levels grow by the first number over 100, divided by the second over 1024: 400 and 2048 make
// 4 / 2 = 2. A factor of 32 would take the tolerance to 96,000, so it stops at 65,535, and a
// second number of zero yields zeros. Knots and weights of the curve grow alike, which keeps its
// slope: level 640 is looked up as 160 and adds 160 each time.
TEST(FaceV2Levels, GrowWithTheHdrRatioWithoutWrapping)
{
    const awb_faceawb_Param tuning{.luma_w_en = 1,
                                   .luma_w_x = {0, 1000, 2000, 3000},
                                   .luma_w_y = {1024, 2024, 1024, 0},
                                   .luma_rej_tol = 3000,
                                   .bright_bg_luma = 1000};
    const struct {
        LevelScale scale;
        int tolerance, bright, weight;
    } cases[] = {{{100, 1024}, 3000, 1000, 1024 + 160},
                 {{400, 2048}, 6000, 2000, 2048 + 160},
                 {{3200, 1024}, 65535, 32000, 32768 + 160},
                 {{100, 0}, 0, 0, 0}};
    for (const auto& c : cases) {
        const ScaledLevels levels = scale_levels(tuning, c.scale);
        EXPECT_THAT(levels, FieldsAre(c.scale, c.tolerance, c.bright, testing::_));
        EXPECT_EQ(levels.luma_weight(640), c.weight);
    }
}

TEST_F(FaceV2Measurement, TheConfidenceModeChoosesWhatTheCurvesAreAskedAbout)
{
    // Every block lies 64 from the mean in R/G, which the approximate distance makes 63.
    scene.paint({12, 12, 8, 16}, {1280 + 128, 1024, 768});
    tuning.chroma_rej_en = 1;
    tuning.chroma_rej_tol = 100;
    set_curve(tuning.var_conf_x, tuning.var_conf_y, {0, 0, 512, 512}, {1024, 1024, 0, 0});
    set_curve(tuning.ratio_conf_x, tuning.ratio_conf_y, {0, 0, 0, 1024}, {0, 0, 0, 1024});
    constexpr int kUsedShare = 907; // 256 of 289 blocks
    // Mode 0 asks the falling curve about the share of blocks not used, 1024 - 907 = 117, and gets
    // 1024 - 234 = 790. Mode 1 asks it about the spread of 63 and multiplies by the used share:
    // 898 x 907 / 1024 = 795.
    EXPECT_EQ(frame().stat_conf, 1024 - 2 * (1024 - kUsedShare));

    tuning.conf_mode = 1;
    EXPECT_EQ(frame().stat_conf, (1024 - 2 * 63) * kUsedShare / 1024);
}

TEST_F(FaceV2Measurement, TheWeightIsThatOfTheKindTheSizeAndTheNeutral)
{
    tuning.proc_weight[kProcBox] = 512;
    frame();
    EXPECT_EQ(face.final_weight, 185 / 2); // 289 blocks

    tuning.size_by_count = tuning.chroma_w_en = 1;
    // The neutral at (0, 0) is halfway up the X curve, from -100 to 100, and a quarter up the Y
    // curve, from -100 to 300. With the kind's own half, 164 comes down to 10.
    set_curve(tuning.chroma_x_x, tuning.chroma_x_y, {-200, -100, 100, 200}, {0, 0, 1024, 1024});
    set_curve(tuning.chroma_y_x, tuning.chroma_y_y, {-100, 300, 400, 500}, {0, 1024, 1024, 1024});
    frame();
    EXPECT_EQ(face.final_weight, 164 / 2 / 2 / 4); // 256 blocks
}

} // namespace
} // namespace awb::test
