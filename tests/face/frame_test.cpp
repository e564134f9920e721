// The slots, the control entry and the converters that both versions share.
#include <vector>

#include <gmock/gmock.h>

#include "face/face.h"
#include "face/segmentation.h"
#include "support/gain_matchers.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

constexpr uint32_t kSensor = 7;

// Slots belong to the library and not to the fixture, so a handle left behind would reach the next
// test. The destructor therefore frees both versions' handles, whatever the test did.
class FaceFrame : public testing::Test {
protected:
    ~FaceFrame() override
    {
        // Each version's handle goes only while the slot is on that version.
        for (const FaceVersion version : {FACE_VERSION_V2, FACE_VERSION_V1}) {
            construct(version);
            face_destroy(kSensor);
        }
    }

    // Takes a plain number so that a test can ask for a version that does not exist.
    FaceStatus construct(uint32_t version)
    {
        return face_construct(kSensor, {static_cast<FaceVersion>(version), log.logger(0)});
    }

    // False also when the call fails, as without a handle, so a test must first be sure that the
    // slot has one. The state is read only after kFaceOk.
    static bool assist_is_on()
    {
        face_enable_state_t state;
        return face_ctrl(kSensor, FACE_CTRL_GET_ENABLE, {}, output_of(state)) == kFaceOk && state.ast_on;
    }

    // Still alive while the destructor's body runs, which constructs handles with its logger.
    LogCapture log;
};

TEST_F(FaceFrame, AHandleLivesFromConstructionToDestructionAndStartsAfreshWhenConstructedAgain)
{
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_INIT), kFaceNoHandle);
    EXPECT_EQ(face_construct(AWB_MAX_SENSORS, {}), kFaceNoHandle);
    EXPECT_EQ(face_ctrl(AWB_MAX_SENSORS, FACE_CTRL_INIT), kFaceNoHandle);

    ASSERT_EQ(construct(FACE_VERSION_V1), kFaceOk);
    face_ctrl(kSensor, FACE_CTRL_SET_ENABLE, input_of(face_enable_t{.ast_en = 1}));
    EXPECT_TRUE(assist_is_on());
    ASSERT_EQ(construct(FACE_VERSION_V1), kFaceOk);
    EXPECT_FALSE(assist_is_on());

    face_destroy(kSensor);
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_INIT), kFaceNoHandle);
}

// After the refused construction the slot accepts calls but does nothing; the 77 shows that the
// result record was not written.
TEST_F(FaceFrame, AnUnknownVersionSilencesTheSlot)
{
    construct(FACE_VERSION_V1);
    EXPECT_EQ(construct(2), kFaceOutOfRange);
    face_result_t result{.is_detect = 77};
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_GET_RESULT, {}, output_of(result)), kFaceOk);
    EXPECT_EQ(result.is_detect, 77);
}

TEST_F(FaceFrame, AnIdThatIsNotServedIsIgnoredByVersionOneAndRefusedByVersionTwo)
{
    construct(FACE_VERSION_V1);
    // Version one returns success without a log line, so a caller cannot tell from it that an ID
    // is unknown.
    for (const uint32_t id : {0, 12, 15, 18, 26})
        EXPECT_EQ(face_ctrl(kSensor, static_cast<FaceControl>(id)), kFaceOk) << id;
    EXPECT_EQ(log.text(), "");

    construct(FACE_VERSION_V2);
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_GET_FACE_WIN), kFaceBadRecord);
    EXPECT_THAT(log.text(), HasSubstr("[7][face_ctrl] Error ctrlID (21)"));
}

TEST_F(FaceFrame, ARecordThatIsMissingOrOfAnotherSizeIsRefused)
{
    construct(FACE_VERSION_V1);
    face_v1_dbg_img_t image{};
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_GET_DBG_IMG_INFO, {}, {&image, 719}), kFaceBadRecord);
    EXPECT_EQ(image.ref_num, 0);
    EXPECT_THAT(log.text(), HasSubstr("size mismatch (719, 720)\n"));

    // A null pointer is refused even with the right size. The second call has a good input of 24
    // bytes but no output, where 8 are expected.
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_SET_ENABLE, {nullptr, sizeof(face_enable_t)}), kFaceBadRecord);
    EXPECT_EQ(face_ctrl(kSensor, FACE_CTRL_CALC_P3, input_of(face_p3_query_t{})), kFaceBadRecord);
    EXPECT_THAT(log.text(), HasSubstr("size mismatch (24, 24), (0, 8)\n"));
}

TEST(FaceConvert, BoundsTheDetectorsCounts)
{
    struct Case {
        uint32_t faces, landmarks, expected_faces, expected_landmarks;
    };
    // More than 16 faces clear both counts. A landmark count of 0 or above 15 becomes 3, unless
    // there are no faces, when it is 0 as well.
    for (const Case& c :
         {Case{3, 2, 3, 2}, {3, 0, 3, 3}, {3, 16, 3, 3}, {16, 15, 16, 15}, {17, 2, 0, 0}, {0, 5, 0, 0}}) {
        const face_fd_info_t info = face_fd_info_convert({.face_num = c.faces, .landmark_num = c.landmarks});
        EXPECT_EQ(info.face_num, c.expected_faces) << c.faces;
        EXPECT_EQ(info.landmark_num, c.expected_landmarks) << c.faces << ", " << c.landmarks;
    }
}

TEST(FaceConvert, DropsLandmarksOutsideTheFrameOrTheirCountAndRacesItDoesNotKnow)
{
    // Face 0 passes all checks. Face 1 has race 4, which is unknown, and one coordinate beyond
    // 999, which costs it all its landmarks. Face 2 lies past the landmark count of 2, and its
    // race would be negative as a signed number and so slip under an upper bound.
    awb_fd_info_t host{.face_num = 3, .race_idx = {3, 4, 0x80000000}, .landmark_num = 2};
    for (int i = 0; i < 3; ++i) {
        host.face[i] = {.id = 40 + i, .landmark = {{-999, 999, 5, 6}}, .landmark_cv = 90};
        host.race_cv[i][3] = 70;
    }
    host.face[1].landmark[AWB_LANDMARK_MOUTH].further_points[3] = 1000;

    const face_fd_info_t info = face_fd_info_convert(host);
    EXPECT_EQ(info.face[0].landmark[0].x1, -999);
    EXPECT_EQ(info.face[0].landmark_cv, 90);
    EXPECT_EQ(info.face[0].race_confidence(), 70);
    for (const int i : {1, 2}) {
        EXPECT_EQ(info.face[i].id, 40 + i);
        EXPECT_EQ(info.face[i].landmark[0].x1, 0);
        EXPECT_EQ(info.face[i].landmark_cv, 0);
        EXPECT_EQ(info.face[i].race_idx, AWB_FACE_RACE_NONE);
        EXPECT_EQ(info.face[i].race_confidence(), 0);
    }
}

TEST(FaceConvert, FindsTheColourPlanesOfEitherLayoutAndNoticesABufferThatEndsEarly)
{
    constexpr uint32_t kBlocks = 100;
    const std::vector<uint32_t> buffer(40000);
    const std::vector<uint8_t> map(2 * kBlocks);
    const auto offset = [&](std::span<const uint32_t> plane) { return 4 * (plane.data() - buffer.data()); };
    struct Case {
        uint32_t platform, red, green, blue;
    };
    for (const Case& c : {Case{7, 8, 65544, 131080}, {8, 64, 49216, 98368}}) {
        awb_aifa_info_t host{.aifa_map = map.data(), .aifa_map_size = 2 * kBlocks, .aao_buf = buffer.data()};
        // Ends exactly with the blue plane, at 4 bytes a block: for platform 7 that is 131080 +
        // 400 = 131480. One byte less must then be reported. The vector's 160000 bytes cover both
        // layouts.
        host.aao_size = c.blue + 4 * kBlocks;
        const face_aifa_info_t info = face_aifa_info_convert(host, c.platform);
        EXPECT_EQ(offset(info.aao_r), c.red);
        EXPECT_EQ(offset(info.aao_g), c.green);
        EXPECT_EQ(offset(info.aao_b), c.blue);
        EXPECT_EQ(check_aifa_buffers(info, kBlocks), AifaFault::kNone);

        --host.aao_size;
        EXPECT_EQ(check_aifa_buffers(face_aifa_info_convert(host, c.platform), kBlocks), AifaFault::kShortStatistics);
        host.aao_buf = nullptr;
        EXPECT_EQ(face_aifa_info_convert(host, c.platform).aao_r.data(), nullptr);
    }
}

TEST(FaceConvert, TakesAResultToTheUnitsColours)
{
    // Unit gains count against 512, so 640 is 1.25 for red and 256 is 0.5 for blue. Gains are
    // multiplied by these and colours divided: red 1000 / 1.25 = 800 and blue 600 / 0.5 = 1200.
    // The neutral's X goes with red and its Y with blue.
    const face_cust_result_t golden{1000, 800, 600, 300.7F, 400, {800, 512, 700}, 5000, 1, 2, 3};
    const face_cust_result_t unit = face_golden_to_unit_convert(golden, {640, 512, 256});
    EXPECT_EQ(unit.face_r, 800);
    EXPECT_EQ(unit.face_g, 800);
    EXPECT_EQ(unit.face_b, 1200);
    EXPECT_EQ(unit.neut_x, 241); // 300.7 x 0.8, to a whole number
    EXPECT_EQ(unit.neut_y, 800);
    EXPECT_THAT(unit.gain, GainNear({1000, 512, 350}));
    EXPECT_EQ(unit.cct, 5000);
    EXPECT_EQ(unit.stable_conf, 3);
}

} // namespace
} // namespace awb::test
