// Faces steering the second generation, through the exported functions.
#include <climits>
#include <cstring>
#include <functional>

#include "simulator/faces.h"
#include "simulator/tuning/face_v2.h"
#include "support/environment.h"
#include "system/gen2/second_generation.h"

namespace awb::test {
namespace {

using testing::FieldsAre;
using testing::Not;

constexpr sim::Sensor kSensor = sim::kSampleSensor;

/// In whole detector units its box reaches from column 48 to 80, and from row 32 to 63.
constexpr sim::Rect kFace{48, 32, 32, 32};

/// The leading words of the debug data's face summary.
struct Summary {
    int16_t ir_ratio, outdoor_prob, face_num, face_x, face_y, neut_x, neut_y, gain_r, gain_b, size_ratio, stable_score,
        stat_conf, size_conf, stable_conf, final_conf, status;
};

/// A face in daylight before a wall under tungsten.
class SecondGenerationFaces : public SecondGeneration {
protected:
    SecondGenerationFaces() { sim::tune_face_v2(tuning); }

    void start(const sim::Setup& setup = {}) { SecondGeneration::start(setup).show(scene); }

    void detect(const sim::Faces& faces) { camera->set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(scene, faces)); }

    awb_gain_t shoot(const sim::Faces& faces)
    {
        detect(faces);
        return camera->shoot().pv_awb_gain;
    }

    face_cust_result_t run_face_wb()
    {
        face_cust_result_t result{};
        camera->exchange(AWB_ALGO_CTRL_RUN_FACE_WB, 0, result);
        return result;
    }

    void expect_face_color(const sim::Color& color)
    {
        const face_cust_result_t face = run_face_wb();
        EXPECT_NEAR(face.face_r, color.r, 2);
        EXPECT_NEAR(face.face_g, color.g, 2);
        EXPECT_NEAR(face.face_b, color.b, 2);
    }

    Summary summary() { return debug_record<Summary>(kDbgFaceSummary).at(0); }

    /// The debug image of the faces, and what it was drawn from.
    static awb_face2_dbg_info_t debug_image()
    {
        awb_face2_dbg_info_t info{};
        awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO, nullptr, 0, &info, sizeof info);
        return info;
    }

    /// Two constants, whatever the face looks like.
    awb_face_lut_pair_t luts_for(sim::Light light)
    {
        return {sim::add_lut(group, gain_of(light).r), sim::add_lut(group, gain_of(light).b)};
    }

    void predict_always(sim::Light light)
    {
        group.faceawb.lut_out_mode = AWB_FACE_LUT_GAINS;
        sim::fill(group.faceawb.lut_id_s0, luts_for(light));
    }

    static testing::Matcher<const awb_gain_t&> IsGainOf(sim::Light light) { return GainNear(gain_of(light), 2); }

    const sim::Color skin = kSensor.see(sim::kLightSkin, kD50, 3000);
    sim::Scene scene = sim::Scene(grey(kTungsten)).paint(kFace, skin);
};

TEST_F(SecondGenerationFaces, TheFaceRunGivesTheFacesColourAndTheGainOfTheLuts)
{
    predict_always(kD65);
    start();
    shoot({{kFace}});
    expect_face_color(skin);

    const face_cust_result_t face = run_face_wb();
    EXPECT_THAT(face.gain, GainNear(gain_of(kD65), 0.7));
    EXPECT_NEAR(face.neut_x, 512 * grey(kD65, 1).r, 2);
    EXPECT_NEAR(face.neut_y, 512 * grey(kD65, 1).b, 3);
    EXPECT_NEAR(face.cct, sim::info(kD65).cct, 100);
    EXPECT_EQ(face.size_ratio, 88); // 33 x 32 of 128 x 96 blocks
    EXPECT_EQ(face.stat_conf, 1024);
    EXPECT_EQ(face.stable_conf, 1024);
}

TEST_F(SecondGenerationFaces, SkinOfEitherKindDecidesTheGainOfAPhotographUnderAnyLight)
{
    start();
    for (const sim::Light light : {kTriBand, kShade}) {
        camera->show(scene.paint(kFace, kSensor.see(sim::kLightSkin, light, 3000)));
        EXPECT_THAT(shoot({{kFace}}), IsGainOf(light));
        camera->show(scene.paint(kFace, kSensor.see(sim::kDarkSkin, light, 8000)));
        EXPECT_THAT(shoot({{.area = kFace, .race = sim::kDarkSkinRace}}), IsGainOf(light));
    }
}

TEST_F(SecondGenerationFaces, FacesChangeNothingWithoutTuningOrAgainstTheDebugSwitch)
{
    {
        const ScopedProperty off("vendor.debug.faceawb.disable", "1");
        const ScopedProperty on("vendor.debug.faceawb.enable", "1");
        start();
        EXPECT_THAT(shoot({{kFace}}), GainNear(shoot({})));
    }
    group.faceawb = {};
    start();
    EXPECT_THAT(shoot({{kFace}}), GainNear(shoot({})));
    EXPECT_THAT(run_face_wb().gain, FieldsAre(0, 0, 0));
}

TEST_F(SecondGenerationFaces, TwoRacesGiveTheWeightedMeanOfTheirNeutrals)
{
    predict_always(kCoolWhite);
    group.faceawb.lut_id_s0[1] = luts_for(kHorizon);
    group.faceawb.lut_id_s0[3] = luts_for(kShade);
    group.faceawb.race_weight[0] = 300;
    group.faceawb.race_weight[2] = 900;
    start();
    shoot({{.area = {8, 8, 24, 24}, .race = 0}, {.area = kFace, .race = 2}});

    EXPECT_NEAR(summary().neut_x, (point_of(kHorizon).x + 3 * point_of(kShade).x) / 4.0, 3);
    EXPECT_NEAR(summary().neut_y, (point_of(kHorizon).y + 3 * point_of(kShade).y) / 4.0, 3);
}

TEST_F(SecondGenerationFaces, InVideoTheConfidenceRampsUpAndFadesAndTheGainFollows)
{
    start();
    const awb_gain_t without = shoot({});
    ASSERT_THAT(without, Not(GainNear(gain_of(kD50), 20)));
    const auto confidences = [&](int frames) {
        std::vector<int> seen;
        while (std::ssize(seen) < frames) {
            camera->film();
            seen.push_back(summary().final_conf);
        }
        return seen;
    };

    detect({{kFace}});
    const std::vector<int> rising = confidences(26);
    EXPECT_EQ(rising[0], 1024 / 4 / 8); // a quarter of the size confidence, and the first of eight calm frames
    EXPECT_TRUE(std::ranges::is_sorted(rising));
    EXPECT_EQ(rising.back(), 1024);
    EXPECT_THAT(camera->output.pv_awb_gain, IsGainOf(kD50));

    detect({});
    const std::vector<int> falling = confidences(26);
    EXPECT_EQ(falling[0], 1024 * 3 / 4 * 7 / 8);
    EXPECT_TRUE(std::ranges::is_sorted(falling, std::greater()));
    EXPECT_EQ(falling[7], 0);
    EXPECT_THAT(camera->output.pv_awb_gain, GainNear(without, 2));
}

TEST_F(SecondGenerationFaces, ALoadWithoutRefreshLeavesTheModuleOffUntilItHasItsTuning)
{
    const sim::Tuning with_faces = tuning;
    group.faceawb.enable = 0;
    start();
    const awb_gain_t without = shoot({{kFace}});

    camera->database().put(2, with_faces);
    camera->set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{0, 2, 2});
    EXPECT_THAT(shoot({{kFace}}), GainNear(without));
    EXPECT_EQ(run_face_wb().face_g, 0);

    camera->get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{.output = &camera->output});
    EXPECT_THAT(shoot({{kFace}}), IsGainOf(kD50));
}

TEST_F(SecondGenerationFaces, AReloadWithoutRefreshTakesTheNewFaceTuningAtOnce)
{
    struct Case {
        const char* what;
        std::function<void()> first, second;
        sim::Light before, after;
    };
    const std::vector<Case> cases{
        {"LUTs of another light", [&] { predict_always(kD65); }, [&] { predict_always(kShade); }, kD65, kShade},
        // Their old places still hold the old ones, which only go on beyond their keys with their evaluators.
        {"the same LUTs in new places", [] {}, [&] { sim::tune_face_v2(tuning); }, kD50, kD50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tuning = sim::sample_tuning();
        sim::tune_face_v2(tuning);
        c.first();
        start();
        EXPECT_THAT(shoot({{kFace}}), IsGainOf(c.before));

        c.second();
        camera->database().put(2, tuning);
        camera->set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{0, 2, 2});
        EXPECT_THAT(shoot({{kFace}}), IsGainOf(c.after));
    }
}

TEST_F(SecondGenerationFaces, AfterKeysThatNameNoSetALoadWithoutRefreshHandsTheFaceItsNewSet)
{
    start();
    const sim::Tuning daylight = tuning;
    predict_always(kShade);
    constexpr int32_t kShadeSet = 20;
    camera->database().put(kShadeSet, tuning);
    tuning = daylight;
    camera->database().put_key(kKeyApp, 12, 3);
    camera->database().put_key(kKeyApp, 13, 4);
    camera->database().put_rule(1, {{kKeyApp, {3}}}, {0, 0, 0, 0});
    camera->database().put_rule(2, {{kKeyApp, {4}}}, {kShadeSet, kShadeSet, kShadeSet, kShadeSet});
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_DB_PATH, camera->database().awb_paths()), AWB_OK);
    reload();
    ASSERT_THAT(shoot({{kFace}}), IsGainOf(kD50));

    // The first keys take the face's tuning away; the second bring a set, but no init step that would hand it over.
    camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .app = 12});
    awb_param_load_result_t loaded{};
    camera->exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 0, .app = 13}, loaded);
    ASSERT_EQ(loaded.current_id, kShadeSet);
    EXPECT_THAT(shoot({{kFace}}), IsGainOf(kShade));
    EXPECT_THAT(run_face_wb().gain, GainNear(gain_of(kShade), 0.7));
}

TEST_F(SecondGenerationFaces, ASimulationDrawsTheFaceOnTheDebugImage)
{
    start();
    shoot({{kFace}});
    EXPECT_EQ(debug_image().dbg_img_valid, 0);

    camera->set(AWB_ALGO_CTRL_SET_FACE_SIM_INFO, 0);
    shoot({{kFace}});
    const awb_face2_dbg_info_t info = debug_image();
    ASSERT_THAT(info.image, FieldsAre(128, 96, 128 * 96, testing::NotNull()));
    EXPECT_EQ(info.boxes.last_column[0], 80);
    EXPECT_EQ(std::count(info.image.dbg_img, info.image.dbg_img + info.image.size, 2), 32 * 31);
}

TEST_F(SecondGenerationFaces, OnlyAValueOfFourBytesStartsASimulation)
{
    const auto image_is_drawn = [] { return debug_image().dbg_img_valid != 0; };
    start();
    int64_t value = 0;
    for (const auto& [in, size] : {std::pair<void*, uint32_t>{nullptr, 4}, {&value, 0}, {&value, 2}, {&value, 8}}) {
        EXPECT_EQ(camera->control(AWB_ALGO_CTRL_SET_FACE_SIM_INFO, in, size), AWB_OK) << size;
        shoot({{kFace}});
        EXPECT_FALSE(image_is_drawn()) << size;
    }
    EXPECT_EQ(camera->control(AWB_ALGO_CTRL_SET_FACE_SIM_INFO, &value, 4), AWB_OK);
    shoot({{kFace}});
    EXPECT_TRUE(image_is_drawn());
}

TEST_F(SecondGenerationFaces, TheSecondDebugImageRecordPutsTheRacesAfterTheBoxesAndFillsOnlyWhatIsFound)
{
    constexpr sim::Rect kSmallFace{8, 8, 16, 16};
    scene.paint(kSmallFace, skin);
    start();
    camera->set(AWB_ALGO_CTRL_SET_FACE_SIM_INFO, 0);
    shoot({{kFace, 0, 2}, {kSmallFace, 0, 1}});

    face_v2_dbg_img_t module{};
    awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO, nullptr, 0, &module, sizeof module);
    ASSERT_EQ(module.face_num, 2);
    constexpr int32_t kUntouched = 0x5A5A5A5A;
    awb_face2_dbg_info_t info;
    std::memset(&info, 0x5A, sizeof info);
    for (const uint32_t wrong_size : {sizeof info - 1, sizeof info + 1}) {
        EXPECT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO, nullptr, 0, &info, wrong_size),
                  E_LIBAWB_INVALID_PARAM);
        EXPECT_EQ(info.face_num, kUntouched);
    }
    ASSERT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO, nullptr, 0, &info, sizeof info), AWB_OK);

    EXPECT_EQ(info.dbg_img_valid, 1u);
    EXPECT_EQ(info.face_num, 2);
    for (int face = 0; face < 2; ++face) {
        EXPECT_EQ(info.boxes.first_column[face], module.boxes.first_column[face]);
        EXPECT_EQ(info.boxes.last_column[face], module.boxes.last_column[face]);
        EXPECT_EQ(info.boxes.first_row[face], module.boxes.first_row[face]);
        EXPECT_EQ(info.boxes.last_row[face], module.boxes.last_row[face]);
        EXPECT_EQ(info.race_idx[face], module.race_idx[face]);
    }
    EXPECT_THAT(info.boxes.first_column, testing::IsSupersetOf({48, 8}));
    EXPECT_THAT(info.race_idx, testing::IsSupersetOf({2, 1}));
    EXPECT_EQ(info.boxes.first_column[2], kUntouched);
    EXPECT_EQ(info.race_idx[2], kUntouched);
    EXPECT_EQ(info.image.dbg_img, module.image.dbg_img);
    ASSERT_EQ(info.nodes.count, module.nodes.count);
    ASSERT_LT(info.nodes.count, AWB_FACE_DBG_NODES);
    EXPECT_EQ(info.nodes.key[info.nodes.count].x, kUntouched);
}

/// Only the left half of the face's box is skin.
class SecondGenerationSegmentation : public SecondGenerationFaces {
protected:
    static constexpr sim::Rect kSkinHalf{kFace.x, kFace.y, kFace.width / 2, kFace.height};

    SecondGenerationSegmentation() { scene = sim::Scene(wall).paint(kSkinHalf, skin); }

    void start(const sim::Setup& setup = {})
    {
        SecondGenerationFaces::start(setup);
        camera->set(AWB_ALGO_CTRL_SET_AIFA_ENABLE, 1);
    }

    awb_gain_t shoot_segmented(const awb_aifa_info_t& info)
    {
        camera->set(AWB_ALGO_CTRL_SET_FD_AREA, info.fd_info);
        camera->set(AWB_ALGO_CTRL_SET_AIFA_INFO, info);
        return camera->shoot().pv_awb_gain;
    }

    const sim::Color wall = grey(kTungsten, skin.g);
};

TEST_F(SecondGenerationSegmentation, TheMapGivesTheSkinsColourWhileItFitsAndElseTheBoxDoes)
{
    for (const auto& [isp, version] : {std::pair{sim::Isp::k6s, 0}, {sim::Isp::k8_0, 6}}) {
        start({.isp = isp});
        const sim::FaceSegmentation map = sim::FaceSegmentation(scene, version, isp).paint_skin(kSkinHalf);
        awb_aifa_info_t info = map.info({{kFace}});
        EXPECT_THAT(shoot_segmented(info), IsGainOf(kD50));
        expect_face_color(skin);
        EXPECT_THAT(shoot({}), IsGainOf(kD50)) << "the detector alone changes nothing";

        --info.aifa_map_size;
        shoot_segmented(info);
        expect_face_color(sim::mix(skin, wall, 0.5));
    }
}

TEST_F(SecondGenerationSegmentation, StatisticsOfHalfTheMapsPitchFindTheirCells)
{
    // The statistics cover the middle half of the sensor, so block (x, y) lies on cell (32 + x / 2, 24 + y / 2).
    constexpr sim::Rect kRightHalf{64, 32, 16, 32};
    scene = sim::Scene(wall).paint(kRightHalf, skin);
    start();
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 4).paint_skin({64, 40, 8, 16});
    awb_aifa_info_t info = map.info({{{56, 40, 16, 16}}});
    info.stat_tg = {32 * 16, 24 * 16, 8, 8};
    shoot_segmented(info);
    expect_face_color(skin);
}

TEST_F(SecondGenerationSegmentation, SkinCanBeKeptOutOfTheGreyWorld)
{
    scene = sim::Scene(wall).paint({.x = 64}, grey(kD65));
    sim::set_predictor_levels(group, {{0}});
    group.integrator.predictors[2] = {.conf = certainty(),
                                      .object = {.enable = 1, .weight_scale = 1, .sources = {AWB2_IG_SOURCE_SKIN}}};
    start();
    ASSERT_THAT(shoot({}), Not(IsGainOf(kTungsten)));
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene).paint_skin({.x = 64});
    EXPECT_THAT(shoot_segmented(map.info({{{64, 0, 64, 96}}})), IsGainOf(kTungsten));
}

TEST_F(SecondGenerationSegmentation, ALargerGridDropsTheOldFacesAndGetsBuffersOfItsOwnSize)
{
    group.faceawb.pd_en = 1;
    group.integrator.predictors[2].object = {.enable = 1, .sources = {AWB2_IG_SOURCE_SKIN}};
    const awb_stat_config_t large = tuning.stat_config;
    tuning.stat_config.win_num_x = 64;
    tuning.stat_config.win_num_y = 48;
    const auto shoot_corner = [&](int columns, int rows) {
        const sim::Rect corner{columns / 2, rows / 2, columns / 2, rows / 2};
        camera->show(scene = sim::Scene(wall, columns, rows).paint(corner, skin));
        return shoot_segmented(sim::FaceSegmentation(scene, 6).paint_skin(corner).info({{corner}}));
    };
    scene = sim::Scene(wall, 64, 48);
    start();
    camera->set(AWB_ALGO_CTRL_SET_FACE_SIM_INFO, 0);
    EXPECT_THAT(shoot_corner(64, 48), IsGainOf(kD50));

    camera->set_windows(large);
    camera->reload_tuning(); // fits the parent blocks to the windows; the face module lives on
    EXPECT_THAT(camera->shoot(sim::Scene(wall)).pv_awb_gain, IsGainOf(kTungsten));
    EXPECT_EQ(summary().face_num, 0);
    EXPECT_THAT(shoot_corner(128, 96), IsGainOf(kD50));
}

TEST_F(SecondGenerationSegmentation, APersonIsStillMeasuredAfterTheHostHasFreedTheMap)
{
    group.faceawb.pd_en = 1;
    start();
    {
        const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 6).paint({0, 0, 32, 96}, 2);
        awb_aifa_info_t info = map.info({});
        info.det = {.count = 1, .person = {{.area = {0, 0, 1024, 1536}}}, .version = 5};
        camera->set(AWB_ALGO_CTRL_SET_AIFA_INFO, info);
    }
    camera->film(2);
    EXPECT_THAT(debug_record<face_v2_sim_person_t>(kDbgFacePerson).at(0),
                FieldsAre(1, 1, 0, 0xFF, 0, 1024, 0, 1536, 1024 / 4));
}

TEST_F(SecondGenerationSegmentation, WildInputsLeaveNoTraceOnTheNextGoodFrame)
{
    group.faceawb.pd_en = group.faceawb.luma_rej_en = 1;
    group.faceawb.luma_rej_tol = 4000;
    group.faceawb.center_ratio = group.faceawb.ext_ratio = UINT16_MAX;
    start();
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 6).paint({}, 255).paint_skin(kSkinHalf);
    awb_aifa_info_t good = map.info({{.area = kFace, .landmark_confidence = 90}});
    good.det.version = 5;
    const std::vector<uint32_t> too_short(100);

    const std::vector<std::function<void(awb_aifa_info_t&)>> spoilers{
        [](auto& info) { info.fd_info.face_num = 17; },
        [](auto& info) { info.fd_info.race_idx[0] = 200; },
        [](auto& info) { info.map_version = 5; },
        [](auto& info) {
            info.map_version = 2;
            info.aifa_count = UINT32_MAX;
        },
        [](auto& info) {
            info.det = {1000, {{{INT_MIN, -9, INT_MAX, 99}, 0, -1}, {{-9, -9, INT_MAX / 2, INT_MAX / 2}}}, 5};
        },
        [](auto& info) {
            info.stat_tg = {INT_MIN, INT_MAX, INT_MAX, 1};
        },
        [&](auto& info) {
            info.aao_buf = too_short.data();
            info.aao_size = sizeof(uint32_t) * too_short.size();
        },
        [](auto& info) {
            info.fd_info.face[0].area = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        },
        // Nearly parallel diagonals, which cross far outside the frame.
        [](auto& info) {
            info.aifa_map = nullptr;
            info.fd_info.face[0].area = {-999, -999, 999, 999};
            info.fd_info.face[0].landmark_cv = INT_MAX;
            std::ranges::copy(std::to_array<awb_landmark_t>({{0, 0, -999, -999}, {-970, -999}, {999, 970, 999, 999}}),
                              info.fd_info.face[0].landmark);
        },
    };
    for (const auto& spoil : spoilers) {
        awb_aifa_info_t info = good;
        spoil(info);
        shoot_segmented(info);
        EXPECT_THAT(shoot_segmented(good), IsGainOf(kD50)) << &spoil - spoilers.data();
    }
}

} // namespace
} // namespace awb::test
