// Measuring faces through the host's segmentation map.
#include <cstring>
#include <functional>
#include <numeric>
#include <random>

#include "bench.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

/// The left half of the face's box is skin, the right half wall.
class FaceSegmenting : public FaceBench {
protected:
    // Columns 12 to 19 of the face's 12 to 27, all of its rows.
    static constexpr sim::Rect kSkinHalf{12, 12, 8, 16};

    FaceSegmenting()
    {
        param.common.central_weight = 0;
        scene.paint(kSkinHalf, kSkin);
    }

    sim::FaceSegmentation segmentation(uint32_t version) const
    {
        return sim::FaceSegmentation(scene, version).paint_skin(kSkinHalf);
    }

    FaceStatus hand_over(const awb_aifa_info_t& info)
    {
        // The switches go first, so that the handle knows whether to run, dump or mask when the
        // input arrives.
        send(FACE_CTRL_SET_ENABLE, enable);
        return send(FACE_CTRL_SET_AIFA_INFO, face_aifa_info_convert(info, HW_ADAPT_PLF_V6_S));
    }

    FaceStatus segmented_frame(const awb_aifa_info_t& info)
    {
        // The status of the hand-over is what tests ask about; that of the frame is dropped.
        const FaceStatus status = hand_over(info);
        detector_frame(info.fd_info, true);
        return status;
    }

    const sim::Faces faces{{kMiddle}};
    // The plain mean of the two halves: red is (1120 + 800) / 2 / 16 = 60, against 70 for the skin
    // alone.
    const Rgb box_color = eight_bit(sim::mix(kSkin, kWall, 0.5));
};

TEST_F(FaceSegmenting, EveryMapVersionGivesTheSkinAlone)
{
    for (const uint32_t version : {0, 2, 4, 6}) {
        start();
        EXPECT_EQ(segmented_frame(segmentation(version).info(faces)), kFaceOk);
        EXPECT_EQ(face_color(), eight_bit(kSkin)) << version;
        EXPECT_EQ(rows().stats.face_stat_type, 2);
        EXPECT_EQ(rows().stats.aifa_faces, 1);
    }
}

TEST_F(FaceSegmenting, AnInputThatCannotBeUsedLeavesTheBoxColourAndSaysWhy)
{
    struct Case {
        std::function<void(awb_aifa_info_t&)> spoil;
        FaceStatus answer;
        int aifa_status;
    };
    // A refused input fails at the call itself, while the cases with kFaceOk are taken and found
    // unusable later, which shows in the status row alone. A right edge of 40 is one past the last
    // block.
    const std::vector<Case> cases{
        {[](auto& info) { info.aifa_map = nullptr; }, kFaceAifaRefused, 2},
        {[](auto& info) { info.aao_buf = nullptr; }, kFaceAifaRefused, 2},
        {[](auto& info) { --info.aifa_map_size; }, kFaceAifaRefused, 4},
        {[](auto& info) { --info.aao_size; }, kFaceAifaRefused, 3},
        {[](auto& info) { info.aifa_count = 0; }, kFaceOk, 6},
        {[](auto& info) { info.aifa_face[0].box.right = kGrid; }, kFaceOk, 7},
        {[](auto& info) { info.map_version = 5; }, kFaceOk, 4},
    };
    const sim::FaceSegmentation map = segmentation(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        start();
        // A good map comes first, so the box colour at the end also proves that the spoilt input
        // does not leave the older map in use.
        segmented_frame(map.info(faces));
        // The record points at buffers of `map`, which therefore has to outlive the loop; the
        // spoiling changes this copy alone.
        awb_aifa_info_t info = map.info(faces);
        c.spoil(info);
        EXPECT_EQ(hand_over(info), c.answer);
        EXPECT_EQ(rows().stats.aifa_status, c.aifa_status);
        detector_frame(info.fd_info, true);
        EXPECT_EQ(face_color(), box_color);
    }
}

TEST_F(FaceSegmenting, TheMapServesLaterFramesUntilItIsSwitchedOffOrFreed)
{
    for (const bool freed : {false, true}) {
        // The round before has switched it off.
        enable.aifa_run_en = 1;
        start();
        // The map object is a temporary that ends with this statement, so the next frame depends
        // on what the handle has kept.
        segmented_frame(segmentation(0).info(faces));
        frame(faces);
        EXPECT_EQ(face_color(), eight_bit(kSkin));

        if (freed)
            face_ctrl(kSensor, FACE_CTRL_FREE_WORKING_BUF);
        else
            enable.aifa_run_en = 0;
        // Sends the changed switches itself, before its statistics.
        frame(faces);
        EXPECT_EQ(face_color(), box_color);
    }
}

TEST_F(FaceSegmenting, AFaceWithoutSkinFallsBackToItsWindowUnlessTheTuningForbidsIt)
{
    // Label 200 does not count as skin in a version 4 map, so the face has a record but no block
    // to measure.
    const sim::FaceSegmentation unknown_labels = sim::FaceSegmentation(scene, 4).paint(kMiddle, 200);
    for (const int forbidden : {0, 1}) {
        param.ast.aifa_no_fallback = forbidden;
        start();
        segmented_frame(unknown_labels.info(faces));
        // Without the fallback the face has no colour, which reads as zeros; the message is logged
        // either way.
        EXPECT_EQ(face_color(), forbidden ? Rgb{} : box_color);
        EXPECT_THAT(log.text(), HasSubstr("AIFA error! revert to original statistic algo."));
    }
}

TEST_F(FaceSegmenting, TheColourRatioIsTheMeanConfidenceOverTheSkinOrOverItsBox)
{
    // A confidence of 100 on the ramp from 0 to 200 weighs 64 of 128, a half.
    param.common.conf_wt = {0, 200, 0, 128};
    // The hole takes 32 of the 128 skin blocks. The mean over the 96 that remain is 500
    // thousandths; spread over the box it is 96 / 128 * 500 = 375.
    const sim::FaceSegmentation ring = sim::FaceSegmentation(scene).paint_skin(kSkinHalf, 100).paint({14, 16, 4, 8}, 0);
    for (const int by_area : {0, 1}) {
        param.ast.ratio_by_area = by_area;
        start();
        segmented_frame(ring.info(faces));
        EXPECT_EQ(rows().assist.avg_color_ratio, by_area ? 375 : 500); // 96 of the 128 blocks around the skin
    }
}

TEST_F(FaceSegmenting, ARecordGoesWithItsDetectorFaceAlsoBehindOneThatGotNoWindow)
{
    start();
    // The first face is a single block and gets no window. The second keeps its own record only if
    // records are matched by the detector's index and not by the count of windows.
    segmented_frame(segmentation(0).info({{{2, 2, 1, 1}}, {kMiddle}}));
    EXPECT_EQ(face_color(), eight_bit(kSkin));
}

TEST_F(FaceSegmenting, ZoomedStatisticsMeetTheDetectorsFacesAndTheMapInTheRightPlace)
{
    // The statistics cover the middle half of a sensor that is binned by two; map and detector cover all of it.
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 4).paint_skin({16, 16, 4, 8});
    awb_aifa_info_t info = map.info({{{16, 16, 8, 8}}});
    // With a version 4 map the detector's face is enough; a version 0 map without records ends in
    // status 6 above.
    info.aifa_count = 0;
    // 40 blocks of 8 starting at 160 end at 480, the middle half of the 640 that the binned sensor
    // has.
    info.stat_tg = {160, 160, 8, 8};
    info.geometry = {kGrid, kGrid, 0, 0, 1280, 1280, 1280, 1280, 640, 640};
    param.ast.ratio_by_area = 1;
    start();
    segmented_frame(info);

    EXPECT_THAT(rows().detection.window, FieldsAre(27, 12, 12, 27));
    EXPECT_EQ(face_color(), eight_bit(kSkin));
    EXPECT_EQ(rows().assist.avg_color_ratio, 443); // 8 x 16 of a box of 17 x 17, whose far edges are included
}

TEST_F(FaceSegmenting, AMapOfAnUnknownVersionStillTellsWhereTheStatisticsLie)
{
    // The statistics cover the middle half of a sensor that is binned by two.
    awb_aifa_info_t info = segmentation(0).info({{{16, 16, 8, 8}}});
    info.map_version = 5;
    info.stat_tg = {160, 160, 8, 8};
    info.geometry = {kGrid, kGrid, 0, 0, 1280, 1280, 1280, 1280, 640, 640};
    start();
    EXPECT_EQ(hand_over(info), kFaceOk);
    EXPECT_EQ(rows().stats.aifa_status, 4);

    // No recheck here: the window must come out right from the geometry alone, though the map
    // itself is unusable.
    detector_frame(info.fd_info);
    // The detector's -200 to 200 is -400 to 400 of the statistics' field, which puts the window on blocks 12 to 27.
    EXPECT_THAT(rows().detection.window, FieldsAre(27, 12, 12, 27));
}

TEST_F(FaceSegmenting, OnlyAVersionSixMapGivesAMaskAndThenOfTheWholeFrame)
{
    enable.avoid_face_en = AWB_AVOID_FACE_SKIN;
    for (const uint32_t version : {4, 6}) {
        start();
        // In version 6 label 6 counts for the mask and label 3 does not, which is why the sum
        // below has 3 blocks beside the face's 8 * 16 and not 8. Both strips lie outside the face.
        segmented_frame(segmentation(version).paint({0, 0, 3, 1}, 6).paint({0, 1, 5, 1}, 3).info(faces));
        // One byte for each block, row by row. It starts as zeros, so a refused request must leave
        // it untouched to pass.
        std::vector<uint8_t> mask(kGrid * kGrid);
        EXPECT_EQ(send(FACE_CTRL_GET_FACE_MASK, face_mask_req_t{mask}), version == 6 ? kFaceOk : kFaceNoMask);
        EXPECT_EQ(std::accumulate(mask.begin(), mask.end(), 0), version == 6 ? 8 * 16 + 3 : 0);
        // The last skin column in the first skin row, which would miss if rows and columns were
        // swapped.
        EXPECT_EQ(mask[12 * kGrid + 19], version == 6);
    }

    const sim::FaceSegmentation map = segmentation(6);
    awb_aifa_info_t unknown = map.info(faces);
    unknown.map_version = 5;
    // Runs on the handle of the loop's last round, which still holds a valid version 6 mask;
    // start() here would defeat the check.
    segmented_frame(unknown);
    std::vector<uint8_t> mask(kGrid * kGrid);
    EXPECT_EQ(send(FACE_CTRL_GET_FACE_MASK, face_mask_req_t{mask}), kFaceNoMask) << "the map before it is stale";
}

TEST_F(FaceSegmenting, ADumpWritesBothBuffersOfEachInput)
{
    const DebugRoot root;
    const sim::FaceSegmentation map = segmentation(0);
    awb_aifa_info_t info = map.info(faces);
    info.aifa_magic = 12;
    info.stat_magic = 34;
    enable.aifa_dump_en = 1;
    start();
    hand_over(info);
    // The second input gets the next number in the file names, and the third, with the switch off,
    // adds no file: two inputs of two buffers make 4.
    hand_over(info);
    enable.aifa_dump_en = 0;
    hand_over(info);

    const auto folder = root.path() / "data/vendor/camera_dump/faceawb_dump";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 4);
    EXPECT_EQ(read_file(folder / "faceawb_aifa_dump_0000_0012.bin"),
              std::string(info.aifa_map, info.aifa_map + info.aifa_map_size));
    EXPECT_EQ(std::filesystem::file_size(folder / "faceawb_aao_dump_0001_0034.bin"), info.aao_size);
}

/// Words that are often small enough to pass the first check, and sometimes anything.
template <typename Record>
void scramble(Record& record, std::mt19937& random, uint32_t one_in)
{
    constexpr std::array<uint32_t, 6> kRanges{2, 9, 40, 300, 2200, UINT32_MAX};
    // Needs a record that can be copied byte by byte and whose size is a multiple of 4; otherwise
    // the copy would run past the words.
    std::array<uint32_t, sizeof(Record) / 4> words{};
    std::memcpy(words.data(), &record, sizeof record);
    for (uint32_t& word : words) {
        const uint32_t range = kRanges[random() % kRanges.size()];
        if (random() % one_in == 0)
            word = random() % range - (range > 300 ? 1100 : 0);
    }
    std::memcpy(static_cast<void*>(&record), words.data(), sizeof record);
}

// It is the sanitizers and the checked containers that judge this one.
TEST_F(FaceSegmenting, WildInputAndWildTuningReachNothingOutsideTheirBuffers)
{
    // The fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937 random(1);
    const face_v1_param_t sane = param;
    const sim::Faces many(6, {.area = kMiddle, .landmark_confidence = 80, .race = 1});
    // These colours exceed 16 bits and wrap when the blocks are made, which gives uneven
    // statistics.
    sim::FaceSegmentation map(scene.paint({14, 14, 2, 2}, {4e9, 3e9, 70000}));
    // Every third column gets a label from 0 to 234, and the others 1 or 7, so known and unknown
    // labels alternate within a face.
    for (int label = 0; label < kGrid; ++label)
        map.paint({.x = label, .width = 1}, label % 3 == 0 ? 6 * label : label % 3 == 1 ? 1 : 7);
    prop.log_en = 1;

    for (int round = 0; round < 200; ++round) {
        // Five rounds share a handle, so wild input also meets the state left by earlier wild
        // input.
        if (round % 5 == 0) {
            // Back to the sane tuning first, or the scrambled words would pile up from handle to
            // handle.
            param = sane;
            param.common.landmark_weight = 1;
            scramble(param, random, 8);
            // Set after the scrambling, so that all four modes and both switch positions are
            // certain to be covered.
            param.common.stat_mode = round / 5 % 4;
            param.ast.ast_multi_face = param.ast.fd_map_en = round % 2;
            start();
        }
        awb_aifa_info_t info = map.info(many);
        info.map_version = 2 * (random() % 4);
        // Up to 11 records, more than the six faces the map was made for.
        info.aifa_count = random() % 12;
        info.geometry = {kGrid, kGrid, 0, 0, 640, 640, 640, 640, 640, 640};
        info.stat_tg = {0, 0, kPitch, kPitch};
        scramble(info.aifa_face, random, 6);
        scramble(info.fd_info, random, 30);
        scramble(info.geometry, random, 12);
        scramble(info.stat_tg, random, 4);
        enable.avoid_face_en = round % 4;
        enable.aifa_run_en = round % 3;
        prop.speed_mode = round % 7;
        segmented_frame(info);

        awb_gain_t gain{};
        face_ctrl(kSensor, FACE_CTRL_PREF_PRED, input_of(face_pref_pred_in_t{kUnityGain, kUnityGain, 10, {0, 100}}),
                  output_of(gain));
        ask<face_v1_dbg_img_t>(FACE_CTRL_GET_DBG_IMG_INFO);
        // The face count in the input may have been scrambled, but the one reported must stay
        // within the array.
        EXPECT_LE(rows().detection.face_num, AWB_MAX_FACES);
        log.clear();
    }
}

} // namespace
} // namespace awb::test
