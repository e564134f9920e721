// What a frame leaves for those who debug it: the two debug blocks, the summary line and the replay files.
#include <algorithm>
#include <filesystem>

#include "chroma_eq/debug_info.h"
#include "platform/debug_files.h"
#include "runtime/properties.h"
#include "support/debug_blocks.h"
#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using enum sim::Light;
using sim::kSampleSensor;
using testing::HasSubstr;

std::filesystem::path debug_file(const std::string& name)
{
    return debug_path("/data/vendor/awb/" + name);
}

using Reports = OnEachGeneration;
INSTANTIATE_TEST_SUITE_P(, Reports, Reports::values(), Reports::name);

TEST_P(Reports, TheHeaderSaysWhichFrameAndWhichTuning)
{
    sim::Camera camera({.generation = GetParam()});
    camera.database().put(5, sim::sample_tuning());
    camera.database().put_key(kKeyApp, 12, 3);
    camera.database().put_rule(1, {{kKeyApp, {3}}}, {5, 1, 1, 1});
    camera.set(AWB_ALGO_CTRL_SET_DB_PATH, camera.database().awb_paths());
    camera.set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .sensor = 4, .app = 12});
    camera.input.light_value = 55;
    camera.input.zoom = {.offset_x = 1, .offset_y = 2, .width = 3, .height = 4};
    camera.shoot(grey_card(kTungsten));

    const DebugBlocks blocks(camera);
    const awb_dbg_header_t& header = blocks.info.header;
    EXPECT_EQ(header.exif_version, 0x40000A);
    EXPECT_EQ(header.versions.build, 12257);
    EXPECT_EQ(header.param_id, 5);
    EXPECT_EQ(header.groupnormal2_param_id, 1);
    EXPECT_THAT(header.keys, testing::FieldsAre(4, 0, 0, 12, 0, 0));
    EXPECT_EQ(header.light_value, 55);
    EXPECT_NEAR(header.cct, sim::info(kTungsten).cct, 57);
    EXPECT_EQ(header.zoom_size, 0x30004);
    EXPECT_EQ(blocks.info.flash.algorithm_version, 7521001);
    EXPECT_EQ(blocks.data.grid.columns, 32);
    EXPECT_EQ(blocks.data.grid.pb_width, 64);
}

TEST_P(Reports, WithoutADatabaseThereAreNoKeys)
{
    sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram});
    camera.shoot(grey_card(kTungsten));
    EXPECT_THAT(DebugBlocks(camera).info.header.keys, testing::FieldsAre(-1, 0, 0, 0, 0, 0));
}

TEST(FirstGenerationReports, TheParentBlocksComeInTheFormThatFitsTheGrid)
{
    const sim::Color warm = kSampleSensor.grey(kTungsten, 2000);
    {
        sim::Camera camera(from_nvram());
        camera.shoot(grey_card(kD65).paint({.y = 48}, warm));
        const DebugBlocks blocks(camera);
        const awb1_dbg_large_grid_t& planes = blocks.data.gen1.large_grid;
        EXPECT_EQ(planes.light[12 * 32 - 1], AWB_LIGHT_D);
        EXPECT_EQ(planes.light[12 * 32], AWB_LIGHT_T);
        EXPECT_NEAR(planes.r[767], warm.r, 2);
        EXPECT_NEAR(planes.g[767], warm.g, 2);
        EXPECT_EQ(blocks.info.gen1.frame.lights[AWB_LIGHT_T].pb_count, 384);
    }
    sim::Tuning tuning = sim::sample_tuning();
    tuning.stat_config.win_num_x = 120;
    tuning.stat_config.win_num_y = 90;
    sim::Camera camera(tuning, from_nvram());
    camera.shoot(sim::Scene(warm, 120, 90));
    const DebugBlocks blocks(camera);
    const awb1_dbg_small_grid_t& planes = blocks.data.gen1.small_grid;
    EXPECT_NEAR(planes.b[24 * 18 - 1], warm.b, 2);
    EXPECT_THAT(planes.count, testing::Each(25));
    EXPECT_THAT(planes.light, testing::Each(AWB_LIGHT_T));
}

TEST(SecondGenerationReports, AParentBlockIsPackedWithItsCountLightAndWeight)
{
    sim::Camera camera({.generation = sim::Generation::kSecond});
    camera.shoot(grey_card(kTungsten));
    const awb2_dbg_pb_t block = DebugBlocks(camera).data.gen2.parent_blocks[767];
    EXPECT_EQ(block.g, 16 * sim::kWhiteLevel);
    EXPECT_EQ(block.info, 16 | AWB_LIGHT_T << 5 | 100 << 9);
}

TEST_P(Reports, TheSummaryShowsTheGainThatTheHostGot)
{
    const ScopedProperty summary("vendor.debug.awb_alg.log.level", "1");
    sim::Camera camera({.generation = GetParam(), .hooks = kCapturingHooks});
    const LogCapture log;
    const awb_gain_t gain = camera.shoot(grey_card(kTungsten)).pv_awb_gain;

    // The line is printed in pieces.
    std::string text = log.text();
    std::erase(text, '\n');
    EXPECT_THAT(text, HasSubstr("AwbMode:1,LV:80,"));
    EXPECT_THAT(text, HasSubstr("Output:" + std::to_string(gain.r) + ",512," + std::to_string(gain.b) + ","));
    EXPECT_THAT(text, HasSubstr(GetParam() == sim::Generation::kFirst ? "P:0,100,0,0,0,0,0,0," : "AvailableRto:100,"));
}

TEST_P(Reports, ARecordedCaptureIsReplayedAndCompared)
{
    const DebugRoot root;
    const auto capture = [&](std::initializer_list<sim::Light> lights, int32_t light_value) {
        sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram});
        camera.input.light_value = light_value;
        camera.input.stat_kind = AWB_STAT_KIND_CAPTURE;
        // Posted statistics give the replay no buffer to read into.
        for (const sim::Light light : lights) {
            camera.input.hdr_mode = light == kD50 ? 8 : 0;
            camera.film(grey_card(light));
        }
        return camera.output.awb_info.light_value;
    };
    {
        const ScopedProperty dump("vendor.awb.debug.ut.dump", "1");
        capture({kTungsten, kTungsten}, 42);
    }
    EXPECT_EQ(std::filesystem::file_size(debug_file("ut_1.dat")), 4 + 128 * 96 * 4 + AWB_DBG_REPLAY_SIZE);

    const ScopedProperty verify("vendor.awb.debug.ut.verify", "1");
    EXPECT_EQ(capture({kTungsten, kD50}, 99), 42);
    EXPECT_TRUE(std::filesystem::exists(debug_file("ut_ver_0_0.dat")));
    EXPECT_TRUE(std::filesystem::exists(debug_file("ut_ver_1_-1.dat"))) << "the recorded HDR mode is the lower";

    EXPECT_EQ(capture({kTungsten}, 99), 99) << "there is no third file";
    EXPECT_EQ(property_int(awb_default_property_get, "vendor.awb.debug.ut.verify"), 0);
}

TEST(FirstGenerationReports, ARecordingThatHadToMakeItsFolderStillStartsAtNumberZero)
{
    const DebugRoot root;
    std::filesystem::remove_all(debug_path("/data/vendor/awb"));
    sim::Camera(from_nvram()).shoot(grey_card(kTungsten)); // a frame without the switch restarts the numbers

    const ScopedProperty dump("vendor.awb.debug.ut.dump", "1");
    sim::Camera camera(from_nvram());
    camera.input.stat_kind = AWB_STAT_KIND_CAPTURE;
    camera.film(grey_card(kTungsten), 2);
    EXPECT_TRUE(std::filesystem::exists(debug_file("ut_0.dat")));
    EXPECT_FALSE(std::filesystem::exists(debug_file("ut_1.dat")));
}

TEST(FirstGenerationReports, TheSchedulersWordsAreWrittenOnlyWhileADetectorIsOn)
{
    for (const bool detects : {false, true}) {
        sim::Tuning tuning = sim::sample_tuning();
        tuning.normal.misc.latency_enable = detects;
        sim::Camera camera(tuning);
        camera.shoot(grey_card(kTungsten));
        const awb1_dbg_scheduler_t words = DebugBlocks(camera).info.gen1.scheduler;
        EXPECT_EQ(words.cycles & 0xFF0000FF, detects ? 0x01000001 : 0) << "the normal and the current cycle";
        EXPECT_EQ(words.core_state_monitor, detects ? 0b1111 : 0) << "all four stages ran";
    }
}

} // namespace
} // namespace awb::test
