// Faces steering the first generation, through the exported functions.
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "simulator/camera.h"
#include "simulator/faces.h"
#include "simulator/tuning/face_v1.h"
#include "support/debug_blocks.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using enum sim::Light;
using testing::FieldsAre;
using testing::HasSubstr;

constexpr sim::Sensor kSensor = sim::kSampleSensor;
constexpr sim::Rect kFace{48, 32, 32, 32};

/// A face in daylight before a wall under tungsten.
class FirstGenerationFaces : public testing::Test {
protected:
    FirstGenerationFaces() { sim::tune_face_assist(tuning); }

    void start()
    {
        camera.reset();
        camera.emplace(tuning, setup).show(scene);
    }

    void detect(const sim::Faces& faces) { camera->set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(scene, faces)); }

    awb_gain_t shoot(const sim::Faces& faces)
    {
        detect(faces);
        return camera->shoot().pv_awb_gain;
    }

    awb1_dbg_face_t rows() { return DebugBlocks(*camera).info.gen1.face; }

    /// Of the wall's light, in percent.
    int face_share() const { return camera->output.awb_info.light_prob.p_face[AWB_LIGHT_T]; }

    static auto IsGainOf(sim::Light light) { return GainNear(kSensor.gain(light), 2); }

    const sim::Color skin = kSensor.see(sim::kLightSkin, kD50, 3000);
    sim::Scene scene = sim::Scene(kSensor.grey(kTungsten)).paint(kFace, skin);
    sim::Tuning tuning = sim::sample_tuning();
    sim::Setup setup{.source = sim::TuningSource::kNvram};
    std::optional<sim::Camera> camera;
};

TEST_F(FirstGenerationFaces, ALargeFaceDecidesTheGainOfAPhotographWithEitherTuningSource)
{
    for (const sim::TuningSource source : {sim::TuningSource::kNvram, sim::TuningSource::kDatabase}) {
        setup.source = source;
        start();
        EXPECT_THAT(shoot({{kFace}}), IsGainOf(kD50));
        EXPECT_EQ(face_share(), 100);
        EXPECT_THAT(shoot({}), IsGainOf(kTungsten));
    }
}

TEST_F(FirstGenerationFaces, TheFaceLimitAndTheAssistsOwnSpeedArriveFromEitherTuningSource)
{
    tuning.normal.facecmn.face_limit = 1;
    tuning.normal.faceast.speed = 60;
    for (const sim::TuningSource source : {sim::TuningSource::kNvram, sim::TuningSource::kDatabase}) {
        setup.source = source;
        start();
        camera->film(2);
        detect({{kFace}, {{4, 4, 16, 16}}});
        camera->film();
        EXPECT_EQ(rows().detection.face_num, 1);
        EXPECT_EQ(rows().assist.p0, 60);
    }
}

TEST_F(FirstGenerationFaces, FacesChangeNothingWithoutTuningOrAgainstTheDebugSwitch)
{
    start();
    {
        const ScopedProperty off("vendor.debug.faceawb.assist.force_disable", "1");
        EXPECT_THAT(shoot({{kFace}}), IsGainOf(kTungsten));
    }
    tuning = sim::sample_tuning();
    start();
    EXPECT_THAT(shoot({{kFace}}), IsGainOf(kTungsten));
    EXPECT_EQ(face_share(), 0);
}

TEST_F(FirstGenerationFaces, InVideoAFaceTakesOverFadesAfterItLeavesAndIsDroppedAtAChangeOfScene)
{
    start();
    camera->film(2);
    detect({{kFace}});
    camera->film(20);
    EXPECT_EQ(rows().assist.p0, 100);
    EXPECT_EQ(rows().assist.p3, 100);
    EXPECT_EQ(face_share(), 100);

    detect({});
    for (const int share : {95, 90, 85}) {
        camera->film();
        EXPECT_EQ(face_share(), share);
    }
    camera->input.light_value += 20;
    camera->film();
    EXPECT_EQ(face_share(), 0);
}

TEST_F(FirstGenerationFaces, ThePreferenceTurnsARuddyFaceTowardItsHueWithinTheRestriction)
{
    const sim::Color grey = kSensor.grey(kD65);
    const sim::Color ruddy{1.4 * grey.r, grey.g, 0.9 * grey.b};
    const auto hue = [&](const awb_gain_t& gain) {
        return 60 * (ruddy.g * gain.g - ruddy.b * gain.b) / (ruddy.r * gain.r - ruddy.b * gain.b);
    };
    scene = sim::Scene(grey).paint(kFace, ruddy);
    tuning = sim::sample_tuning();
    sim::tune_face_preference(tuning);
    start();

    const awb_gain_t plain = shoot({});
    const awb_gain_t preferred = shoot({{kFace}});
    EXPECT_NEAR(hue(plain), 12, 0.5);
    EXPECT_NEAR(hue(preferred), 16.1, 0.5); // R x 1.084 and B x 0.9: the raising correction, held to a tenth
    EXPECT_THAT(preferred, GainNear(plain, 10.1));
}

TEST_F(FirstGenerationFaces, BlocksUnderAFaceStayOutOfTheParentBlocks)
{
    scene = sim::Scene(kSensor.grey(kD65));
    tuning.normal.facecmn.avoid_face_en = AWB_AVOID_FACE_WINDOWS;
    start();
    shoot({{kFace}});

    std::vector<awb_pb_stat_t> blocks(sim::kGridWidth * sim::kGridHeight);
    int32_t columns = 0;
    int32_t rows = 0;
    camera->get(AWB_ALGO_CTRL_GET_PB_STAT, awb_pb_stat_req_t{blocks.data(), &columns, &rows});
    ASSERT_GT(columns * rows, 0);
    const int width = sim::kGridWidth / columns;
    const int height = sim::kGridHeight / rows;
    for (int i = 0; i < columns * rows; ++i) {
        const int x = i % columns * width;
        const int y = i / columns * height;
        const bool covered =
            x >= kFace.x && x + width <= kFace.x + kFace.width && y >= kFace.y && y + height <= kFace.y + kFace.height;
        EXPECT_EQ(blocks[i].count == 0, covered) << x << ", " << y;
    }
}

TEST_F(FirstGenerationFaces, AFaceTooSmallForAWindowLeavesTheNextItsOwnLandmarks)
{
    const sim::Face large{.area = kFace, .landmark_confidence = 70};
    scene.add_noise(4);
    tuning.normal.facecmn.stat_mode = 2;
    tuning.normal.facecmn.landmark_weight = 1;
    start();
    const awb_gain_t alone = shoot({large});
    const awb1_dbg_face_t expected = rows();
    ASSERT_GT(expected.stats.landmark_weight, 0);

    EXPECT_THAT(shoot({{{4, 4, 1, 1}}, large}), GainNear(alone));
    EXPECT_EQ(rows().detection.landmark_cv, 70);
    EXPECT_EQ(rows().stats.landmark_weight, expected.stats.landmark_weight);
    EXPECT_EQ(rows().stats.chroma_dist, expected.stats.chroma_dist);
}

TEST_F(FirstGenerationFaces, ToolsSeeTheFaceOnTheDebugImageAndInTheLog)
{
    const LogCapture log;
    setup.hooks = kCapturingHooks;
    start();
    camera->input.log_level = 1;
    shoot({{kFace}});

    face_v1_dbg_img_t image{};
    ASSERT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO, nullptr, 0, &image, sizeof image), AWB_OK);
    EXPECT_THAT(image.face_box[0], FieldsAre(48, 32, 80, 64));
    EXPECT_GE(image.ref_wei[AWB_LIGHT_D - 1], 97);
    EXPECT_NEAR(image.neut_xy.x, sim::Calibration(kSensor).point(kD50).x, 4);
    EXPECT_THAT(log.text(), HasSubstr("FaceAstResult-isDetect:1, isFaceGone:0, P0:100 P2:100 P3:100 P4:100"));
}

/// Only the left half of the face's box is skin.
class FirstGenerationSegmentation : public FirstGenerationFaces {
protected:
    static constexpr sim::Rect kSkinHalf{kFace.x, kFace.y, kFace.width / 2, kFace.height};

    FirstGenerationSegmentation()
    {
        scene = sim::Scene(kSensor.grey(kTungsten)).paint(kSkinHalf, skin);
        sim::tune_face_segmentation(tuning);
        setup.source = sim::TuningSource::kDatabase;
    }

    void start()
    {
        FirstGenerationFaces::start();
        camera->set(AWB_ALGO_CTRL_SET_AIFA_ENABLE, 1);
    }

    awb_gain_t shoot_segmented(const awb_aifa_info_t& info)
    {
        camera->set(AWB_ALGO_CTRL_SET_FD_AREA, info.fd_info);
        camera->set(AWB_ALGO_CTRL_SET_AIFA_INFO, info);
        return camera->shoot().pv_awb_gain;
    }
};

TEST_F(FirstGenerationSegmentation, TheMapGivesTheSkinsColourWhileItFitsAndIsSwitchedOn)
{
    for (const auto& [isp, version] : {std::pair{sim::Isp::k6s, 0}, {sim::Isp::k8_0, 6}}) {
        setup.isp = isp;
        start();
        const awb_gain_t of_box = shoot({{kFace}});
        ASSERT_THAT(of_box, testing::Not(GainNear(kSensor.gain(kD50), 10)));

        const sim::FaceSegmentation map = sim::FaceSegmentation(scene, version, isp).paint_skin(kSkinHalf);
        awb_aifa_info_t info = map.info({{kFace}});
        EXPECT_THAT(shoot_segmented(info), IsGainOf(kD50));
        --info.aifa_map_size;
        EXPECT_THAT(shoot_segmented(info), GainNear(of_box));
        ++info.aifa_map_size;
        EXPECT_THAT(shoot_segmented(info), IsGainOf(kD50));
        camera->set(AWB_ALGO_CTRL_SET_AIFA_ENABLE, 0);
        EXPECT_THAT(shoot_segmented(info), GainNear(of_box));
    }
}

TEST_F(FirstGenerationSegmentation, WildInputsLeaveNoTraceOnTheNextGoodFrame)
{
    tuning.normal.facecmn.stat_mode = 3;
    tuning.normal.facecmn.landmark_weight = 1;
    tuning.normal.facecmn.avoid_face_en = AWB_AVOID_FACE_WINDOWS | AWB_AVOID_FACE_SKIN;
    start();
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 6).paint({}, 255).paint_skin(kSkinHalf);
    const awb_aifa_info_t good = map.info({{.area = kFace, .landmark_confidence = 90}});
    const std::vector<uint32_t> too_short(100);

    const std::vector<std::function<void(awb_aifa_info_t&)>> spoilers{
        [](auto& info) { info.aifa_count = UINT32_MAX; },
        [](auto& info) { info.fd_info.face_num = 17; },
        [](auto& info) { info.fd_info.race_idx[0] = 200; },
        [](auto& info) {
            info.aifa_face[0] = {1, 60000, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
        },
        [&](auto& info) {
            info.aao_buf = too_short.data();
            info.aao_size = sizeof(uint32_t) * too_short.size();
        },
        [](auto& info) {
            info.aifa_count = 0;
            info.fd_info.face[0].area = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        },
        // Nearly parallel diagonals, which cross far outside the frame.
        [](auto& info) {
            info.aifa_map = nullptr;
            std::ranges::copy(std::to_array<awb_landmark_t>({{0, 0, -999, -999}, {-998, -999}, {999, 998, 999, 999}}),
                              info.fd_info.face[0].landmark);
        },
    };
    for (const auto& spoil : spoilers) {
        awb_aifa_info_t info = good;
        spoil(info);
        shoot_segmented(info);
        rows();
        EXPECT_THAT(shoot_segmented(good), IsGainOf(kD50)) << &spoil - spoilers.data();
    }
}

} // namespace
} // namespace awb::test
