// Faces and persons in the segmentation map, and their replay.
#include <filesystem>

#include "face/dump.h"
#include "face/v2/bench.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class FaceV2Segmentation : public FaceV2Bench {
protected:
    sim::FaceSegmentation map_of(uint32_t version) { return sim::FaceSegmentation(scene, version).paint_skin(kMiddle); }
};

TEST_F(FaceV2Segmentation, ARefusedInputMarksTheEarlierFacesWithItsReason)
{
    const sim::FaceSegmentation map = map_of(4);
    const struct {
        void (*spoil)(awb_aifa_info_t&);
        FaceProcStatus code;
        FaceProcType type;
    } cases[] = {
        {[](awb_aifa_info_t& info) { info.aifa_map = nullptr; }, kProcAifaNoMap, kProcAifa},
        {[](awb_aifa_info_t& info) { info.aao_buf = nullptr; }, kProcAifaNoStatistics, kProcAifa},
        {[](awb_aifa_info_t& info) { --info.aifa_map_size; }, kProcAifaWrongFormat, kProcAifa},
        {[](awb_aifa_info_t& info) { --info.aao_size; }, kProcAifaShortStatistics, kProcAifa},
        {[](awb_aifa_info_t& info) { info.map_version = 3; }, kProcAifaWrongFormat, kProcUnusable},
    };
    tuning.pd_en = 1;
    for (const auto& c : cases) {
        awb_aifa_info_t info = map.info({{kMiddle}});
        segmented_frame(info);
        ASSERT_EQ(handle.pd_state.pd_flag, 1);
        c.spoil(info);
        EXPECT_EQ(segment(info), kFaceAifaRefused);
        EXPECT_EQ(face.proc_status, c.code);
        EXPECT_EQ(face.proc_type, c.type);
        EXPECT_EQ(estimate().status, kFaceAifaRefused);
        EXPECT_EQ(handle.pd_state.pd_flag, 0);
    }
}

TEST_F(FaceV2Segmentation, AnUnusableBoxAndAFaceThatTheNetworkMissedAreNotSegmented)
{
    const sim::FaceSegmentation map = map_of(2).paint_skin({0, 0, 1, 1});
    awb_aifa_info_t info = map.info({{kMiddle}, {kMiddle}, {kMiddle}});
    info.fd_info.face[0].area.left = -1000;
    info.aifa_count = 2;
    const face_result_t result = segmented_frame(info);
    EXPECT_EQ(result.faces[0].proc_type, kProcUnusable);
    EXPECT_EQ(result.faces[1].proc_type, kProcAifa);
    EXPECT_EQ(result.faces[2].proc_type, kProcBox);
}

TEST_F(FaceV2Segmentation, SkinCountsUpToTheLastRowAndColumnAndErosionTakesItsRim)
{
    set_curve(tuning.aifa_conf_x, tuning.aifa_conf_y, {0, 0, 800, 800}, {0, 0, 1024, 1024});
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene, 6).paint_skin({20, 20, 9, 9}, 100);
    EXPECT_EQ(segmented_frame(map.info({{kMiddle}})).stat_conf, 512);
    EXPECT_EQ(estimate().faces[0].blk_count, 9 * 9);

    tuning.aifa_erode_en = 1;
    EXPECT_EQ(segmented_frame(map.info({{kMiddle}})).faces[0].blk_count, 7 * 7);
    EXPECT_EQ(face.color, kSkinColor);
}

TEST_F(FaceV2Segmentation, ABrightBackgroundIsBacklightOnTheScaleOfTheMapsOwnExposure)
{
    tuning.ext_ratio = 1536;
    tuning.bright_bg_luma = 1500;
    scene.paint({8, 8, 25, 2}, kWall * 2);
    const sim::FaceSegmentation map = map_of(6);
    awb_aifa_info_t info = map.info({{kMiddle}});
    // 50 of 625 blocks are a share of 82, on a ramp from 20 to 200.
    EXPECT_EQ(segmented_frame(info).smooth_backlight_conf, 353);

    prop.hdr_ratio_valid = 1;
    prop.hdr_ratio = 100;
    info.hdr_ratio = 200;
    EXPECT_EQ(segmented_frame(info).smooth_backlight_conf, 0);
}

TEST_F(FaceV2Segmentation, TheExcludeMapCountsSkinInWholeParentBlocks)
{
    enable.excl_map_en = 1;
    config.excl_map_w = 3;
    config.excl_map_h = 2;
    const sim::FaceSegmentation map = sim::FaceSegmentation(scene).paint_skin({.x = 24, .y = 18});
    segmented_frame(map.info({{{20, 10, 20, 30}}}));
    const face_result_t result = estimate();
    EXPECT_EQ(result.excl_map_valid, 1);
    EXPECT_THAT(result.excl_map, ElementsAre(0, 2 * 2, 13 * 2, 0, 2 * 20, 13 * 20));
    EXPECT_EQ(frame().excl_map_valid, 0);
}

TEST_F(FaceV2Segmentation, InputsAndOutputsAreDumpedWhileTheSwitchIsOn)
{
    const DebugRoot root;
    const sim::FaceSegmentation map = map_of(4);
    awb_aifa_info_t info = map.info({{kMiddle}});
    info.aifa_magic = 7;
    info.stat_magic = 8;
    for (const int on : {1, 1, 0}) {
        enable.aifa_dump_en = on;
        segment(info);
    }
    const std::filesystem::path folder = root.path() / kFaceDumpFolder;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 8);
    EXPECT_EQ(file_size(folder / "in_map_0001_0007.bin"), 2 * 1600);
    EXPECT_EQ(file_size(folder / "in_stat_0002_0008.bin"), info.aao_size);
    EXPECT_EQ(file_size(folder / "out_map_0002_0007.bin"), 8 * 1600);
    EXPECT_EQ(file_size(folder / "out_stat_0001_0008.bin"), 12 * 1600);
}

class FaceV2Person : public FaceV2Segmentation {
protected:
    /// The upper left quarter of the sensor is half filled by a person.
    FaceV2Person()
    {
        tuning.pd_en = tuning.pd_w_cur = 1;
        tuning.face_size_x1 = tuning.face_size_y1 = 1024;
        tuning.person_size_x1 = 256;
        tuning.person_size_y1 = 1024;
        info.det = {
            .count = 4,
            .person = {{{0, 0, 640, 640}, 0, 1}, {{0, 0, 640, 640}, 0, -1}, {{0, 0, 319, 319}}, {{9, 9, 328, 328}}},
            .version = 1};
    }

    const sim::FaceSegmentation map =
        sim::FaceSegmentation(scene, 4).paint({0, 0, 40, 10}, 3).paint_skin({20, 20, 9, 9});
    awb_aifa_info_t info = map.info({{{20, 20, 4, 4}}, {kMiddle}});
};

TEST_F(FaceV2Person, TheLargestPersonAndTheLargestFaceRaiseTheConfidenceTogether)
{
    EXPECT_EQ(segmented_frame(info).pd_conf, 185 + (1024 - 185) / 2);
    EXPECT_THAT(handle.pd_state, FieldsAre(1, 2, FieldsAre(0, 0, 19, 19), 128, 1, 185));

    tuning.pd_w_prev = 3;
    info.det = {.version = 2};
    segmented_frame(info);
    EXPECT_THAT(handle.res_cur.person, FieldsAre(0, 384, 0, 139, 139 + (1024 - 139) * 3 / 8));
    EXPECT_THAT(log.text(), HasSubstr("Undefined PD class version (2)"));
}

TEST_F(FaceV2Person, ABoxOfAnySizeIsLimitedToTheGrid)
{
    info.det = {.count = 1, .version = 5};
    info.det.person[0].area = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    segmented_frame(info);
    EXPECT_EQ(handle.pd_state.person_idx, 0);
    EXPECT_THAT(handle.pd_state.person_box, FieldsAre(0, 0, handle.config.win_num_x - 1, handle.config.win_num_y - 1));
}

TEST_F(FaceV2Person, AReplayBringsUpToFiveFacesAndThePersonUnmeasured)
{
    face_pd_info_t replay{true, {.sim_face_num = 99, .person = {1, 3, 1, 0, 16, 160, 32, 320, 64}}};
    sim::fill(replay.exif.sim_face, face_v2_sim_face_t{.race_cv = 80, .race_idx = 9});
    replay.exif.sim_face[4] = {.left = -100,
                               .right = 200,
                               .race_cv = 50,
                               .race_idx = 2,
                               .proc_status = 1,
                               .glevel = 500,
                               .rg_ratio = 900,
                               .bg_ratio = 700,
                               .size_ratio = 256,
                               .stat_conf = 512,
                               .final_weight = 9};
    send(FACE_CTRL_SET_SIM_INFO, face_sim_info_t{.sim_mode = 1});
    send(FACE_CTRL_SET_PD_INFO, replay);
    tuning.ref_type = AWB_FACE_REF_BY_RACE;
    tuning.pd_w_prev = 3;
    const face_result_t result = segmented_frame(info);

    EXPECT_EQ(result.face_num, 5);
    EXPECT_EQ(result.faces[0].race_idx, AWB_FACE_RACE_NONE);
    EXPECT_THAT(handle.res_cur.estimate.color, FieldsAre(500, 900, 700));
    EXPECT_EQ(result.final_conf, 256 / 2);
    EXPECT_EQ(result.pd_conf, 256 + 768 / 4);
    EXPECT_THAT(debug_words(nth_field(kDbgFaceBoxes, 4)), ElementsAre(-100, 200, 0, 0, 0, 0, 0, 0, 50, 2));
    EXPECT_THAT(debug_words(kDbgFacePerson),
                ElementsAre(0x0301, 0x0401, 16, 160, 32, 320, 64, 256, 256, 256, 256, 256, 448, 0, 0, 0));

    replay.exif.person.sim_person_idx = 16;
    send(FACE_CTRL_SET_PD_INFO, replay);
    EXPECT_EQ(estimate().pd_conf, 0);
}

} // namespace
} // namespace awb::test
