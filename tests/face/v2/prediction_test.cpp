// From the faces' colours to the smoothed result, and what the debug records say of it.
#include "face/v2/bench.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(FaceV2Move, HeadsForTheWeightedMeanWithinItsLimits)
{
    // From 100 to 500. A point's approximate distances are 393 to the target and 98 to the mean.
    const struct {
        // The rule holds the weights of the old and the new value, then the least and the greatest
        // step. Weights of 3 and 1 lead from 100 to 200.
        MoveRule rule;
        int scalar, point;
    } cases[] = {
        {{{3, 1}, 0, 0}, 200, 200},   {{{3, 1}, 150, 0}, 250, 253}, {{{3, 1}, 10, 50}, 150, 151},
        {{{3, 1}, 50, 50}, 150, 200}, {{{3, 1}, 60, 50}, 200, 200}, {{{3, 1}, 900, 0}, 500, 500},
        {{{1, 0}, 0, 0}, 500, 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(face_awb_v2_step_move(100, 500, c.rule).value, c.scalar) << &c - cases;
        EXPECT_THAT(face_awb_v2_step_move({100, 7}, {500, 7}, c.rule).value, FieldsAre(c.point, 7)) << &c - cases;
    }
}

/// Halving the R gain and doubling the B gain moves a neutral by -512 in X.
class FaceV2Prediction : public FaceV2Bench {
protected:
    const awb_face_lut_pair_t warm = gain_luts(256, 1024);
    const awb_face_lut_pair_t cool = gain_luts(1024, 256);
};

TEST_F(FaceV2Prediction, TheSidesAndTheRacesLutsAreBlendedWithoutLimit)
{
    sim::fill(tuning.lut_id_s1, cool);
    // Entry 0 is the common pair and race 1 uses entry 2. Only the first side gets it; on the
    // second side the cool pair, at 512, stands for each race.
    tuning.lut_id_s0[2] = warm;
    tuning.ref_type = AWB_FACE_REF_BY_RACE;
    tuning.race_conf_x1[1] = 512;
    tuning.race_conf_y1[1] = 1024;
    prop.outdoor_prob = 25;
    prop.ir_ratio = 150;
    const struct {
        uint8_t assist;
        // Outdoors at 25 percent takes a quarter of 512, which is 128. An IR ratio of 150 over a
        // range of 100 overshoots to 768, and an empty range blends nothing. The race's weight is
        // twice its confidence, so 25 gives -256 and 75 overshoots to -768. In the last case both
        // act: -512 x 0.75 + 512 x 0.25 = -256.
        int nav_x1, race, race_confidence, x;
    } cases[] = {
        {AWB_FACE_AST_NONE, 100, 255, 0, 0},           {AWB_FACE_AST_OUTDOOR_PROB, 100, 255, 0, 128},
        {AWB_FACE_AST_IR_RATIO, 100, 255, 0, 768},     {AWB_FACE_AST_IR_RATIO, 0, 255, 0, 0},
        {AWB_FACE_AST_NONE, 100, 1, 25, -256},         {AWB_FACE_AST_NONE, 100, 1, 75, -768},
        {AWB_FACE_AST_OUTDOOR_PROB, 100, 1, 50, -256},
    };
    for (const auto& c : cases) {
        tuning.ast_type = c.assist;
        tuning.nav_x1 = c.nav_x1;
        EXPECT_THAT(frame({{kMiddle, 0, c.race, c.race_confidence}}).neut_xy, FieldsAre(c.x, 0)) << &c - cases;
    }
    // The outdoor blend of the last case is still on, so 128 is what remains once the race is
    // ignored.
    tuning.ref_type = AWB_FACE_REF_COMMON;
    EXPECT_EQ(frame({{kMiddle, 0, 1, 50}}).neut_xy.x, 128);
}

// The second box covers 10 x 10 blocks of wall, 64 in 1024ths of the grid. The mean R/G is thus
// pulled from 1280 down to about 1083.
TEST_F(FaceV2Prediction, AGroupsColourIsTheMeanOfItsFacesByTheirWeight)
{
    const face_result_t result = frame({{kMiddle}, {{0, 30, 9, 9}}});
    EXPECT_EQ(result.size_ratio, 185 + 64);
    EXPECT_NEAR(result.rg_ratio, (185 * 1280 + 64 * 512) / 249.0, 0.5);
}

// At size zero this curve already gives full weight, so a group without faces would count like a
// real one if the weight alone decided.
TEST_F(FaceV2Prediction, GroupsWithoutFacesHaveNoSayEvenIfTheSizeCurveStartsHigh)
{
    sim::fill(tuning.size_w_y, 1024);
    sim::fill(tuning.lut_id_s0, cool);
    EXPECT_THAT(frame().gain, FieldsAre(1024, 512, 256));
}

class FaceV2Video : public FaceV2Prediction {
protected:
    /// A face of full weight has been seen in a single shot.
    FaceV2Video()
    {
        set_curve(tuning.size_w_x, tuning.size_w_y, {0, 1, 2, 3}, {0, 1024, 1024, 1024});
        sim::fill(tuning.grp_w, awb_face_smooth_weights_t{1, 1});
        tuning.res_w_prev = tuning.res_w_cur = 1;
        tuning.stable_div = 4;
        tuning.stable_x1 = 2;
        tuning.stable_x2 = 3;
        tuning.stable_y1 = 100;
        tuning.stable_y2 = 800;
        frame();
        // Set only after the first frame, so that frame is the state from which the smoothing
        // starts.
        prop.speed_mode = 1;
    }
};

TEST_F(FaceV2Video, AChangeOfLightIsSmoothedTwiceAndCostsStability)
{
    tuning.stride_x0 = 10;
    tuning.stride_x1 = 50;
    tuning.gain_step_max = 60;
    EXPECT_EQ(frame().stable_conf, 1024);

    tuning.lut_id_s0[0] = cool;
    const face_result_t result = frame();
    // The group goes halfway from 0 to 512, and the gains follow to 724 and 362. The result then
    // heads halfway again, 130 of 260, but gain_step_max holds it to 60.
    EXPECT_NEAR(result.neut_xy.x, 256, 1);
    EXPECT_NEAR(result.gain.r, 724, 3);
    // 60 of the 260 steps from (512, 512) to (724, 362).
    EXPECT_NEAR(result.smooth_gain.r, 512 + 212 * 60 / 260.0, 2);
    EXPECT_NEAR(result.smooth_gain.b, 512 - 150 * 60 / 260.0, 2);
    // The curve gives 800 at 3 and 100 at 2, so each frame away from the settled state costs one
    // of four steps.
    EXPECT_EQ(result.stable_conf, 800);
    EXPECT_EQ(frame().stable_conf, 100);
}

TEST_F(FaceV2Video, AGroupFadesWithItsColourAndThenTheResultIsHeldUntilStabilityIsGone)
{
    // Half of 1024 would be a step of 512; the least step of 600 raises it, leaving 424. The face
    // is gone but its group still carries the old colour.
    tuning.conf_step_min = tuning.conf_step_max = 600;
    face_result_t result = frame({});
    EXPECT_EQ(handle.grp_cur[0].final_weight.value, 424);
    EXPECT_EQ(result.final_conf, 424 * 800 / 1024);
    EXPECT_EQ(result.rg_ratio, kSkinColor.rg_ratio);
    EXPECT_THAT(debug_words(kDbgFaceGroups), IsEmpty());

    // An old weight of 0 empties the group at once. The result has its own weights of 1 and 1, so
    // it keeps its colour while its confidence halves from 424 to 212.
    tuning.grp_w[0] = {0, 1};
    tuning.conf_step_min = tuning.conf_step_max = 0;
    result = frame({});
    EXPECT_EQ(handle.res_cur.grp_cnt, 0);
    EXPECT_EQ(result.final_conf, 212 * 100 / 1024);
    EXPECT_EQ(result.rg_ratio, kSkinColor.rg_ratio);

    frame({});
    // This is the fourth frame in a row without a face, and the held result is dropped.
    EXPECT_THAT(frame({}).smooth_gain, FieldsAre(0, 0, 0));
}

/// LUTs 0 and 1 give X and Y over a grid of 2 x 2 nodes around a grey face, which lies at (0, 0).
class FaceV2Debug : public FaceV2Bench {
protected:
    FaceV2Debug()
    {
        const auto table = [](float base) {
            const sim::Curve curve{{60, base}, {100, base + 40}};
            const sim::Table2d row{{-100, curve}, {300, curve}};
            return sim::Table3d{{-50, row}, {50, row}};
        };
        *luts.group = {};
        sim::fill(tuning.lut_id_s0, awb_face_lut_pair_t{luts.add(table(10)), luts.add(table(-90))});
        sim::fill(tuning.lut_id_s1, tuning.lut_id_s0[0]);
        tuning.lut_out_mode = AWB_FACE_LUT_XY;
        scene.paint(kMiddle, {1024, 1024, 1024});
    }

    // The words must number at least from + count.
    static std::vector<int16_t> part(const std::vector<int16_t>& words, size_t from, size_t count)
    {
        return {words.begin() + from, words.begin() + from + count};
    }
};

TEST_F(FaceV2Debug, TheRecordsHoldTheFaceItsGroupAndTheNodesThatWereBlended)
{
    prop.ir_ratio = 11;
    prop.outdoor_prob = 22;
    const awb_gain_t gain = frame({{.area = kMiddle, .landmark_confidence = 70, .race = 1, .female = true}}).gain;

    EXPECT_THAT(part(debug_words(kDbgFaceSummary), 0, 19),
                ElementsAre(11, 22, 1, 0, 0, 30, -70, gain.r, gain.b, 185, 1024, 1024, 185, 1024, 185, 0, 0, 0, 0));
    EXPECT_THAT(debug_words(kDbgFaceBoxes), ElementsAre(-400, 400, -400, 400, 0, 0, 0, 2, 100, 1));
    EXPECT_THAT(debug_words(kDbgFaceLandmarks), ElementsAre(70, -240, -80, -80, -80, 0, 0, 0, 0, 80, -80, 240, -80, 0,
                                                            0, 0, 0, 0, 80, -120, 240, 120, 240, 0));
    EXPECT_THAT(part(debug_words(kDbgFaceResults), 0, 14),
                ElementsAre(0, 1, 1, 1024, 1024, 1024, 0, 0, 117, 0, 185, 1024, 0, 185));
    // An ASSERT, because the lines below read into the record by position.
    ASSERT_THAT(debug_words(kDbgFaceGroups), SizeIs(71));
    EXPECT_THAT(part(debug_words(kDbgFaceGroups), 0, 10), ElementsAre(255, 0, 0, 0, 30, -70, 185, 1024, 185, 0));
    // Each node takes three words: its two keys and its weight. The face at (0, 0) is a quarter of
    // the way from -100 to 300 and half of the way from -50 to 50, so the weights are 0.75 x 0.5
    // and 0.25 x 0.5, or 384 and 128 of 1024.
    EXPECT_THAT(part(debug_words(kDbgFaceGroups), 10, 12),
                ElementsAre(-100, -50, 384, 300, -50, 128, -100, 50, 384, 300, 50, 128));
    EXPECT_THAT(debug_words(nth_field(kDbgFaceBoxes, 1)), IsEmpty());

    EXPECT_EQ(frame(sim::Faces(16, {kMiddle})).faces[15].proc_status, kProcMeasured);
    EXPECT_THAT(debug_words(nth_field(kDbgFaceBoxes, 14)), SizeIs(10));
}

TEST_F(FaceV2Debug, TheImageComesWithTheLutsGridAtTheLightValue)
{
    frame();
    // Without the simulation mode the request succeeds but writes nothing, so the preset 77
    // survives.
    EXPECT_EQ(ask(FACE_CTRL_GET_DBG_IMG_INFO, face_v2_dbg_img_t{.face_num = 77}).face_num, 77);

    send(FACE_CTRL_SET_SIM_INFO, face_sim_info_t{.sim_mode = 1});
    // The curves run from 60 to 100 and are flat outside: 0 adds nothing, 70 adds 10 and 200 stops
    // at 40.
    for (const auto& [lv, rise] : {std::pair{0, 0}, {70, 10}, {200, 40}}) {
        prop.lv = lv;
        frame();
        const face_v2_dbg_nodes_t nodes = ask<face_v2_dbg_img_t>(FACE_CTRL_GET_DBG_IMG_INFO).nodes;
        EXPECT_EQ(nodes.count, 4);
        EXPECT_THAT(nodes.key[1], FieldsAre(300, -50));
        EXPECT_THAT(nodes.point[1], FieldsAre(-90 + rise, 10 + rise));
    }
    // Only LUTs 0 and 1 exist. An id without a LUT leaves the grid empty, and the request itself
    // still succeeds.
    tuning.lut_id_s0[0].second = 40;
    frame();
    EXPECT_EQ(ask<face_v2_dbg_img_t>(FACE_CTRL_GET_DBG_IMG_INFO).nodes.count, 0);
}

} // namespace
} // namespace awb::test
