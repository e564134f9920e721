// What the fuzz targets have found. Each row does its harm to a camera with everything on, which must then still
// balance its next picture. Some faults show only under the sanitizers.

#include <array>
#include <chrono>
#include <cstring>

#include <gmock/gmock.h>

#include "simulator/full_view.h"
#include "support/environment.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

void set_windows(sim::Camera& camera, int columns, int rows)
{
    awb_stat_config_t config = sim::sample_tuning().stat_config;
    config.win_num_x = columns;
    config.win_num_y = rows;
    camera.set_windows(config);
}

/// The memory behind the small map is all sky, which would turn the gain to daylight.
void outgrow_sun_map(sim::Camera& camera)
{
    static const sim::SegmentationMap memory = sim::SegmentationMap().paint({}, SA_CLASS_SKY);
    awb_sa_info_t info = memory.info();
    info.map_size = 2 * 16 * 12;
    set_windows(camera, 16, 12);
    camera.send(AWB_ALGO_CTRL_SET_SA_INFO, info);
    set_windows(camera, sim::kGridWidth, sim::kGridHeight);
}

int lines = 0;

int count_line(int /*level*/, const char* /*format*/, ...)
{
    return ++lines;
}

int count_image_line(int /*level*/, const char* format, ...)
{
    return std::strstr(format, "[AWB_ALGO_CTRL_GET_DBG_IMG]") ? ++lines : 0;
}

/// Tools count a line for each image asked for, as long as there are few. The largest count must not hold the camera
/// up: with the log on it has a line for each of the first 16 images and one for the rest.
template <int32_t kLogLevel>
void ask_for_countless_images(sim::Camera& camera)
{
    camera.send(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, awb_algo_ext_func_t{.print = count_image_line});
    camera.input.log_level = kLogLevel;
    camera.shoot(sim::Scene(sim::kSampleSensor.grey(sim::Light::kTriBand)));
    lines = 0;
    awb_dbg_image_req_t request{.count = INT32_MAX};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_IMAGE, &request, sizeof request, nullptr, 0),
              E_LIBAWB_UNSUPPORT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(lines, kLogLevel == 0 ? 0 : 16 + 1);
}

/// Half a pointer would be a wild printer: the block must leave the one in place alone, and installs nothing.
void cut_a_printer_in_half(sim::Camera& camera)
{
    camera.send(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, awb_algo_ext_func_t{.print = count_line});
    const auto half = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&count_line));
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, half), AWB_OK);

    camera.input.log_level = 1;
    lines = 0;
    camera.shoot(sim::Scene(sim::kSampleSensor.grey(sim::Light::kTriBand)));
    EXPECT_GT(lines, 0);
}

void record_an_empty_grid(sim::Camera& camera)
{
    const DebugRoot root;
    const ScopedProperty recording("vendor.debug.awb.dumpif", "1");
    awb_dump_create(0);
    set_windows(camera, 0, 0);
    camera.send(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{});
    std::vector<awb_pb_stat_t> memory(1);
    int32_t count = 0;
    camera.get(AWB_ALGO_CTRL_GET_PB_STAT, awb_pb_stat_req_t{memory.data() + 1, &count, &count});
    camera.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
        files.push_back(entry.path());
    EXPECT_THAT(files, testing::Contains(testing::EndsWith("_1010_out_0.bin")));
    EXPECT_THAT(files, testing::Not(testing::Contains(testing::EndsWith("_1010_out_1.bin"))));

    set_windows(camera, sim::kGridWidth, sim::kGridHeight);
    camera.send(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{32, 24, 4, 4});
    camera.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
}

/// The rescale takes the host's registers at up to 31 bits, where its nodes and slopes no longer fit 32 bits; the ISP
/// takes them as they wrap. 13 more bits at a ratio of 4 make node 4095 (4095 << 13) x 100 = 3,354,624,000, which
/// wraps to -940,343,296, / 400 = -2,350,858, and node 4096 -2,348,810. They are 2048 apart, so k = 2^22 / 2048 =
/// 2048, and the red's rise of 1,999,488 makes 2048 x 1,999,488 = 4,094,951,424, which wraps to -200,015,872: >> 10,
/// -195,328. The blue falls by 412: 2048 x 412 >> 10 = 824.
template <auto kLayout>
void rescale_beyond_32_bits(sim::Camera& camera)
{
    awb_ai_remap_input_t in{.hdr_ratio = 400, .bit_depth = 25};
    auto& registers = in.hw_info.*kLayout;
    registers.start_node = 4095;
    registers.stop_node = 4096;
    awb_hw_info_t out{};
    if constexpr (requires { registers.slopes.r; }) {
        registers.le_gain[0] = {512, 512, 512};
        registers.se_gain[0] = {2'000'000, 512, 100};
        camera.exchange(AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, in, out);
        const awb_slopes_t& slopes = (out.*kLayout).slopes;
        EXPECT_THAT((std::array{slopes.r, slopes.g, slopes.b}), testing::ElementsAre(-195'328, 0, -824));
    } else {
        registers.le_matrix[0] = registers.le_matrix[4] = registers.le_matrix[8] = 512;
        registers.se_matrix[0] = 2'000'000;
        registers.se_matrix[4] = 512;
        registers.se_matrix[8] = 100;
        camera.exchange(AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, in, out);
        EXPECT_THAT(out.v8_0.slopes, testing::ElementsAre(-195'328, 0, 0, 0, 0, 0, 0, 0, -824));
    }
    EXPECT_EQ((out.*kLayout).start_node, -2'350'858);
    EXPECT_EQ((out.*kLayout).stop_node, -2'348'810);
}

struct Finding {
    const char* name;
    void (*harm)(sim::Camera& camera);
    sim::Isp isp = sim::Isp::k6s;
};

constexpr Finding kFindings[] = {
    {"the windows outgrow a sun map that waits to be read", outgrow_sun_map},
    {"a wild image count with the log off", ask_for_countless_images<0>},
    {"a wild image count with the log on", ask_for_countless_images<1>},
    {"the recorder reads the first parent block of an empty grid", record_an_empty_grid},
    {"a printer block ends inside a pointer", cut_a_printer_in_half},
    {"ISP 7.0 rescales nodes and gains beyond 32 bits", rescale_beyond_32_bits<&awb_hw_info_t::v7_0>, sim::Isp::k7_0},
    {"ISP 7s rescales nodes and gains beyond 32 bits", rescale_beyond_32_bits<&awb_hw_info_t::v7_s>, sim::Isp::k7s},
    {"ISP 8.0 rescales nodes and matrices beyond 32 bits", rescale_beyond_32_bits<&awb_hw_info_t::v8_0>,
     sim::Isp::k8_0},
};

TEST(HostileInput, LeavesTheNextPictureBalanced)
{
    const sim::Color grey = sim::kSampleSensor.grey(sim::Light::kTriBand);
    const sim::Color sky = sim::kSampleSensor.see(sim::kBlueSky, sim::Light::kD65);
    const sim::Scene scene = sim::Scene(grey).paint({.width = 64, .height = 64}, sky);
    for (const Finding& finding : kFindings) {
        for (const sim::Generation generation : {sim::Generation::kFirst, sim::Generation::kSecond}) {
            SCOPED_TRACE(finding.name);
            sim::Camera camera(sim::full_tuning(), {.generation = generation, .isp = finding.isp});
            camera.input.light_value = 120;
            sim::enable_assists(camera);
            finding.harm(camera);
            EXPECT_THAT(camera.shoot(scene).pv_awb_gain, NeutralWithin(3, grey));
        }
    }
}

} // namespace
} // namespace awb::test
