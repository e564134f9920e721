// Records of addresses that a host cuts short, at every length, with real addresses in them. An address that the record
// does not hold whole is missing: the library neither follows nor keeps what is left of it.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "instance/slot.h"
#include "simulator/assist_inputs.h"
#include "simulator/camera_pair.h"
#include "simulator/faces.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/face_v1.h"
#include "simulator/tuning/sync.h"
#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using enum sim::Light;
using testing::HasSubstr;

/// Whether the first `size` bytes of a record hold the address that begins at `offset`.
constexpr bool holds(uint32_t size, size_t offset)
{
    // The end counts as whole: with 8-byte addresses, one that begins at offset 8 is held from 16
    // bytes on, and at 15 it is cut. The tests derive from this what the library must have taken
    // at each length.
    return size >= offset + sizeof(void*);
}

/// The first `size` bytes of `record`, in a buffer that ends there, so that the sanitizer sees any read beyond them.
template <typename Record>
std::vector<std::byte> first_bytes(const Record& record, uint32_t size)
{
    // The buffer has exactly `size` bytes; a pointer into the full record would let an overlong
    // read pass unnoticed. `size` must not exceed the record, which the loops ensure by ending at
    // its sizeof.
    std::vector<std::byte> bytes(size);
    std::memcpy(bytes.data(), &record, size);
    return bytes;
}

// Sends the cut copy with its true length and returns the answer unchecked, as some commands
// accept a short record and others refuse it. The copy is gone on return, while the objects that
// its addresses point to belong to the test and live on.
template <typename Record>
awb_result_t send_cut(sim::Camera& camera, uint32_t id, const Record& record, uint32_t size)
{
    std::vector<std::byte> bytes = first_bytes(record, size);
    return camera.control(id, bytes.data(), size);
}

std::string address_text(const void* address)
{
    // A 64-bit address takes at most 18 characters as hexadecimal digits with their prefix, so 32
    // leave enough space.
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// The tests that depend on the generation run under this name. Those that choose their own set-up
// use CutRecords, since GoogleTest does not allow one suite to mix different fixture classes.
class CutRecord : public OnEachGeneration {};
INSTANTIATE_TEST_SUITE_P(, CutRecord, OnEachGeneration::values(), OnEachGeneration::name);

/// What each NVRAM block sets, as the tuning readback shows it. The colour-sensor block has no readback.
struct BlockMarks {
    awb_awbarea_Param area;     ///< of the main block
    uint32_t fullbit_threshold; ///< of the statistics-hardware block
    uint32_t map_header;
    uint32_t sun_config;

    // Asks the running camera and not the blocks that were sent, so a block shows up here only
    // once the library has taken it.
    static BlockMarks of(sim::Camera& camera)
    {
        // The readback gives both assists' marks in the field `header`, though the sun assist's
        // block calls its own `config_id`.
        return {camera.get_param<awb_awbarea_Param>(AWB_PARAM_AWB_AREA),
                camera.get_param<awb_hwconfig_Param>(AWB_PARAM_HW_CONFIG).fullbit_threshold,
                camera.get_param<awb_assist_version_t>(AWB_PARAM_MAP_ASSIST_VERSION).header,
                camera.get_param<awb_assist_version_t>(AWB_PARAM_SUN_ASSIST_VERSION).header};
    }
};

bool same_area(const awb_awbarea_Param& left, const awb_awbarea_Param& right)
{
    // Compares every byte, so a block of which only a part was taken equals neither the old area
    // nor the new one.
    return std::memcmp(&left, &right, sizeof left) == 0;
}

TEST_P(CutRecord, NvramBlocksAreTakenThroughWholeAddressesOnly)
{
    sim::Camera camera({.generation = GetParam(), .source = sim::TuningSource::kNvram});
    // Read before anything is sent, so that each later length can be held against it.
    const BlockMarks own = BlockMarks::of(camera);
    const awb_init_input_t own_blocks = sim::nvram_init_input(sim::sample_tuning());

    // Another sensor's blocks, each of which the readback tells from the camera's own.
    awb_init_input_t other = sim::nvram_init_input(sim::sample_tuning(sim::kSecondSensor));
    // The hardware block is not among the blocks that come with the initialisation input, so the
    // original is read from the camera and kept for the way back.
    const awb_hwconfig_Param own_hwconfig = camera.get_param<awb_hwconfig_Param>(AWB_PARAM_HW_CONFIG);
    awb_hwconfig_Param hwconfig = own_hwconfig;
    // One more than the camera's own value is sure to differ from it, as with the two marks below,
    // whatever the sample tunings contain.
    hwconfig.fullbit_threshold = own.fullbit_threshold + 1;
    other.map_assist_nvram.header = own.map_header + 1;
    other.sun_assist_nvram.config_id = own.sun_config + 1;
    const awb_tune_param_t blocks{&other.nvram, &other.color_sensor_nvram, &hwconfig, &other.map_assist_nvram,
                                  &other.sun_assist_nvram};
    // If both sensors had the same area, the test could not tell a block that was taken from one
    // that was ignored.
    ASSERT_FALSE(same_area(other.nvram.awbarea, own.area));

    for (uint32_t size = 1; size <= sizeof blocks; ++size) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        // A cut record is no error: blocks whose addresses are missing are skipped and the rest
        // are taken.
        ASSERT_EQ(send_cut(camera, AWB_ALGO_CTRL_SET_TUNE_PARAM, blocks, size), AWB_OK);
        const BlockMarks now = BlockMarks::of(camera);
        // Each block is judged by its own address. At 20 bytes, with 8-byte addresses, the main
        // block is replaced, while the hardware block's address has only 4 of its bytes and its
        // old threshold must remain.
        EXPECT_EQ(same_area(now.area, other.nvram.awbarea), holds(size, offsetof(awb_tune_param_t, main)));
        EXPECT_EQ(now.fullbit_threshold, holds(size, offsetof(awb_tune_param_t, hwconfig)) ? hwconfig.fullbit_threshold
                                                                                           : own.fullbit_threshold);
        EXPECT_EQ(now.map_header,
                  holds(size, offsetof(awb_tune_param_t, map_assist)) ? other.map_assist_nvram.header : own.map_header);
        EXPECT_EQ(now.sun_config, holds(size, offsetof(awb_tune_param_t, sun_assist)) ? other.sun_assist_nvram.config_id
                                                                                      : own.sun_config);

        // Back to the camera's own blocks for the next length.
        camera.send(AWB_ALGO_CTRL_SET_TUNE_PARAM,
                    awb_tune_param_t{&own_blocks.nvram, &own_blocks.color_sensor_nvram, &own_hwconfig,
                                     &own_blocks.map_assist_nvram, &own_blocks.sun_assist_nvram});
        // If the restore failed, every later length would start from the other sensor's area and
        // mislead, so the test stops here.
        ASSERT_TRUE(same_area(BlockMarks::of(camera).area, own.area));
    }
}

TEST(CutRecords, ASelectionOpensTheDatabaseThroughWholePathsOnly)
{
    const TempDir nowhere;
    const ScopedEnv install_root("QVR_INSTALL_SLASH", nowhere.path().string()); // no files at the default paths
    sim::Database database(sim::sample_tuning());
    // The selector's version is what leads to the second generation, so the platform shows whether
    // the database was read.
    database.put(1, config::awb_groupalgoselector_Param{{.version = 1}});
    const awb_select_input_t selection{.db_paths = database.awb_paths()};

    for (uint32_t size = 1; size <= sizeof selection; ++size) {
        std::vector<std::byte> bytes = first_bytes(selection, size);
        // Cleared for each length, so an answer from the round before cannot count for this one.
        uint32_t platform = 0;
        awb_algo_select(0, bytes.data(), size, &platform, sizeof platform);
        // The parameters' path is the later of the two, so a record that holds it whole holds
        // both.
        const bool both = holds(size, offsetof(awb_select_input_t, db_paths.parameters));
        // With either path cut, the database stays closed and the selection falls back to the
        // first generation.
        EXPECT_EQ(platform, both ? AWB_PLATFORM_GEN2 : AWB_PLATFORM_GEN1) << size << " bytes";
    }
}

TEST_P(CutRecord, AnInitialisationOpensTheDatabaseThroughWholePathsOnly)
{
    const TempDir nowhere;
    // Without this, a cut path could lead to files at the default place, and the test would depend
    // on the machine it runs on.
    const ScopedEnv install_root("QVR_INSTALL_SLASH", nowhere.path().string());
    sim::Camera camera({.generation = GetParam()});
    const sim::Database other(sim::sample_tuning(sim::kSecondSensor));
    const awb_awbarea_Param own = camera.get_param<awb_awbarea_Param>(AWB_PARAM_AWB_AREA);
    const awb_init_param_t reopen{.awb_mode = AWB_MODE_AUTO, .db_paths = other.awb_paths()};
    // The way back names the camera's own database, which stays alive as long as the camera does.
    const awb_init_param_t back{.awb_mode = AWB_MODE_AUTO, .db_paths = camera.database().awb_paths()};
    // An initialisation alone does not show which database is open. The refresh has the parameters
    // loaded again, and the area then tells whose they are.
    const auto load = [&] {
        camera.set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1});
        return camera.get_param<awb_awbarea_Param>(AWB_PARAM_AWB_AREA);
    };

    for (uint32_t size = 1; size <= sizeof reopen; ++size) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        // The answer is not checked, because what counts is which database the next load reads.
        send_cut(camera, AWB_ALGO_CTRL_INIT, reopen, size);
        const bool both = holds(size, offsetof(awb_init_param_t, db_paths.parameters));
        EXPECT_EQ(same_area(load(), own), !both);

        camera.send(AWB_ALGO_CTRL_INIT, back);
        // Proves that the camera has its own database again before the next length is tried.
        ASSERT_TRUE(same_area(load(), own));
    }
}

TEST_P(CutRecord, AColourMapIsTakenThroughAWholeAddressOnly)
{
    sim::Tuning tuning = sim::sample_tuning();
    sim::tune_map_assist(tuning);
    sim::Camera camera(tuning, {.generation = GetParam(), .source = sim::TuningSource::kNvram});
    // The scene is daylight and the map below says tungsten, so the gain alone tells whether the
    // map was read.
    camera.show(grey_card(kD65));
    camera.send(AWB_ALGO_CTRL_SET_MA_ENABLE, uint32_t{1});
    const sim::ColorMap tungsten(grey(kTungsten));
    const awb_ma_info_t info = tungsten.info();
    awb_dbg_info_t debug{};
    awb_dbg_data_t data{};

    for (uint32_t size = 1; size <= sizeof info; ++size) {
        // Clears the map of the round before, so an address found afterwards can only come from
        // the cut record.
        camera.send(AWB_ALGO_CTRL_SET_MA_INFO, awb_ma_info_t{});
        ASSERT_EQ(send_cut(camera, AWB_ALGO_CTRL_SET_MA_INFO, info, size), AWB_OK);
        const bool whole = holds(size, offsetof(awb_ma_info_t, map));
        // Looks into the instance itself: the kept address must be the whole one or null, never a
        // mixture of real bytes and filling.
        EXPECT_EQ(awb_get_inst(0)->assist_inputs.map.map, whole ? info.map : nullptr) << size << " bytes";
        const awb_gain_t gain = camera.shoot().pv_awb_gain;
        if (GetParam() != sim::Generation::kFirst)
            continue; // the sample tuning gives the second generation no predictor that reads it
        camera.get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&debug, &data});
        // The address alone decides. Lengths that hold it but cut what follows must give the
        // tungsten gain as well.
        if (whole) {
            EXPECT_THAT(gain, GainNear(gain_of(kTungsten), 2)) << size << " bytes";
            EXPECT_EQ(debug.gen1.map_assist.light, AWB_LIGHT_T) << size << " bytes";
        } else {
            EXPECT_THAT(gain, GainNear(gain_of(kD65), 2)) << size << " bytes";
            // The assist must also report that it had nothing to go on, which a gain that happens
            // to be right would not prove.
            EXPECT_EQ(debug.gen1.map_assist.confidence, 0U) << size << " bytes";
        }
    }
}

TEST_P(CutRecord, ASegmentationMapIsTakenThroughAWholeAddressOnly)
{
    const sim::Rect sky{.width = 64, .height = 64};
    sim::Tuning tuning = sim::sample_tuning();
    sim::tune_sun_assist(tuning);
    sim::Camera camera(tuning, {.generation = GetParam(), .source = sim::TuningSource::kNvram});
    camera.show(sim::Scene(grey(kTriBand)).paint(sky, sim::kSampleSensor.see(sim::kBlueSky, kD65)));
    camera.input.light_value = 120;
    camera.send(AWB_ALGO_CTRL_SET_SA_ENABLE, uint32_t{1});
    // Taken with the assist switched on but no map sent, so it is exactly what a frame with a
    // missing address must give.
    const awb_gain_t unassisted = camera.shoot().pv_awb_gain;
    const sim::SegmentationMap map = sim::SegmentationMap().paint(sky, SA_CLASS_SKY);
    const awb_sa_info_t info = map.info();

    for (uint32_t size = 1; size <= sizeof info; ++size) {
        camera.send(AWB_ALGO_CTRL_SET_SA_INFO, awb_sa_info_t{});
        ASSERT_EQ(send_cut(camera, AWB_ALGO_CTRL_SET_SA_INFO, info, size), AWB_OK);
        // The map is not copied: a frame reads it where the instance keeps its address.
        const bool whole = holds(size, offsetof(awb_sa_info_t, map));
        EXPECT_EQ(awb_get_inst(0)->assist_inputs.sun.map, whole ? info.map : nullptr) << size << " bytes";
        const awb_gain_t gain = camera.shoot().pv_awb_gain;
        // Where the address is whole but later fields are cut, the frame still runs and reads the
        // map, yet its gain is left open.
        if (!whole) {
            EXPECT_THAT(gain, GainNear(unassisted)) << size << " bytes";
        }
    }
    // The last length sent was the full record and its map is still in place, so one more frame
    // shows that the sky in it does turn the gain to daylight.
    if (GetParam() == sim::Generation::kFirst) {
        EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(gain_of(kD65), 1)) << "the whole record";
    }
}

TEST_P(CutRecord, AFaceSegmentationIsTakenThroughWholeAddressesOnly)
{
    // Without this property the library does not write the line that the test reads.
    const ScopedProperty test_tools("vendor.autotesttool.enable", "1");
    const sim::Rect face_box{48, 32, 32, 32};
    const sim::Scene scene = sim::Scene(grey(kTungsten)).paint(face_box, grey(kD50));
    sim::Tuning tuning = sim::sample_tuning();
    sim::tune_face_assist(tuning);
    sim::tune_face_segmentation(tuning);
    sim::Camera camera(tuning, {.generation = GetParam(), .hooks = kCapturingHooks});
    camera.show(scene);
    camera.send(AWB_ALGO_CTRL_SET_AIFA_ENABLE, uint32_t{1});
    const sim::FaceSegmentation segmentation = sim::FaceSegmentation(scene).paint_skin(face_box);
    const awb_aifa_info_t info = segmentation.info({{.area = face_box}});
    // The space at the end makes the match exact: without it, an address such as 0x7f12 would also
    // be found in 0x7f1234.
    const std::string map_text = "MapBuf:" + address_text(info.aifa_map) + " ";
    const std::string statistics_text = "StatBuf:" + address_text(info.aao_buf) + " ";

    for (uint32_t size = 1; size <= sizeof info; ++size) {
        // A new capture for each length, so a line from the round before cannot satisfy the
        // search.
        const LogCapture log;
        ASSERT_EQ(send_cut(camera, AWB_ALGO_CTRL_SET_AIFA_INFO, info, size), AWB_OK);
        // The line that tells test tools what the library took.
        const std::string text = log.text();
        ASSERT_THAT(text, HasSubstr("SetFAInfo:Stamp")) << size << " bytes";
        const bool map_taken = text.find(map_text) != std::string::npos;
        const bool statistics_taken = text.find(statistics_text) != std::string::npos;
        EXPECT_EQ(map_taken, holds(size, offsetof(awb_aifa_info_t, aifa_map))) << size << " bytes";
        EXPECT_EQ(statistics_taken, holds(size, offsetof(awb_aifa_info_t, aao_buf))) << size << " bytes";
        // A frame follows only every 512th length, and one more after the loop uses the complete
        // record. No gain is compared: the frames are there to follow whatever addresses were
        // kept.
        if (size % 512 == 0)
            camera.shoot();
    }
    camera.shoot();
}

TEST(CutRecords, HostBlockStatisticsAreRefusedWithACutAddress)
{
    sim::Setup setup = from_nvram();
    setup.isp = sim::Isp::k7_0;
    sim::Camera camera(setup);
    // Both buffers are real and have the sizes stated in the record, so a refusal can only be due
    // to the cut.
    std::vector<std::byte> statistics(sizeof(hls_multi_stat_t)), histogram(AWB_AAHO_MIN_SIZE);
    const awb_hls_buf_info_t info{statistics.data(), sizeof(hls_multi_stat_t), histogram.data(), AWB_AAHO_MIN_SIZE,
                                  100};
    // Each size follows its address, so a record that cuts an address lacks the size that goes with it.
    for (uint32_t size = 1; size <= sizeof info; ++size) {
        // Both addresses are needed together. With 8-byte addresses and a size between them, that
        // makes lengths 1 to 23 the refused ones; longer ones are not sent.
        if (!holds(size, offsetof(awb_hls_buf_info_t, aao)) || !holds(size, offsetof(awb_hls_buf_info_t, aaho))) {
            EXPECT_EQ(send_cut(camera, AWB_ALGO_CTRL_SET_HLS_BUF, info, size), E_LIBAWB_FUNC_UNAVAILABLE) << size;
        }
    }
    // After all the refusals the camera must still work from its own statistics, with nothing of
    // the refused records left behind.
    camera.show(grey_card(kD65));
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(sim::kSampleSensor.gain(kD65), 3));
}

TEST(CutRecords, ASyncRunsOnlyWithWholeAddressesOfTheHostsRecords)
{
    sim::CameraPair cameras(sim::sample_sync_tuning(AWBSYNC_METHOD_CCT_MAPPING),
                            sim::sample_sync_tuning(AWBSYNC_METHOD_CCT_MAPPING, sim::kSecondSensor));
    cameras.hdr_info = awb_sync_hdr_info_t{};
    cameras.shoot(grey_card(kD65), grey_card(kD65));
    // Three different small numbers that no real white balance would give, so a sync that ran
    // cannot leave them by chance.
    constexpr awb_gain_t kUntouched{1, 2, 3};

    for (uint32_t size = 1; size <= sizeof(awb_sync_main_in_t); ++size) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        const awb_sync_main_in_t record = cameras.prepare_sync(1);
        // Written after the record is prepared, so the mark is in place when the command runs and
        // only the sync can change it.
        cameras.standby[1].standby_gain = kUntouched;
        send_cut(cameras[1], AWB_ALGO_CTRL_SYNC_MAIN, record, size);
        const bool runs = holds(size, offsetof(awb_sync_main_in_t, standby));
        // The standby record's address is the last one the sync needs: at every shorter length the
        // mark stays, and from there on the gain is written even if later fields are cut.
        EXPECT_EQ(cameras.gain(1) == kUntouched, !runs);
    }
}

} // namespace
} // namespace awb::test
