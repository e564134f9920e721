// The raw statistics of every ISP generation, from the host's buffer to the algorithm's blocks.
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "hwstat/block.h"
#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

// The grid is 32 x 24, or 768 blocks. The fixture sets the same size in the tuning, and the tests
// index the converted blocks by it row after row.
constexpr int kWidth = 32;
constexpr int kHeight = 24;

using Blocks = std::vector<awb_blk_stat_t>;

/// No two blocks are alike.
sim::Scene ramp(int offset)
{
    sim::Scene scene({}, kWidth, kHeight);
    // Red rises by 1 per block, green by 3, and blue falls by 2, so a shifted, swapped or repeated
    // block shows up. With the largest offset used here, 900, block 767 is {1667, 3201, 1366}, and
    // no channel goes above 3201.
    for (int i = 0; i < kWidth * kHeight; ++i)
        scene.paint({i % kWidth, i / kWidth, 1, 1}, {offset + 1.0 * i, offset + 3.0 * i, offset + 2000.0 - 2 * i});
    return scene;
}

/// Whether every block has the colour of the scene.
bool shows(const Blocks& blocks, const sim::Scene& scene)
{
    // The vector may be longer than the grid, since the readers below size it by the whole working
    // buffer. What follows the first 768 blocks is not compared, but a shorter vector would be
    // read past its end.
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const sim::Color& color = scene.at(i % kWidth, i / kWidth).color;
        if (blocks[i].r != color.r || blocks[i].g != color.g || blocks[i].b != color.b)
            return false;
    }
    return true;
}

class RawStatistics : public testing::Test {
protected:
    RawStatistics()
    {
        // The grid goes into the tuning before any camera starts. Tests that change the tuning do
        // so before start() for the same reason.
        tuning.stat_config.win_num_x = kWidth;
        tuning.stat_config.win_num_y = kHeight;
    }

    void start(sim::Isp isp = sim::Isp::k6s)
    {
        // The old camera is gone before the new one is set up, so a test may call start() in a
        // loop with a changed tuning.
        camera.reset();
        camera.emplace(tuning, sim::Setup{.source = sim::TuningSource::kNvram, .isp = isp, .hooks = kCapturingHooks});
    }

    awb_result_t post(const sim::RawStatistics& raw, uint32_t line_size)
    {
        // The line size comes as an argument and not from raw, because a shortened buffer is built
        // from bytes alone and has to state its own length.
        return camera->set(AWB_ALGO_CTRL_SET_STAT_INFO,
                           awb_stat_info_t{.aao = raw.bytes.data(), .line_size = line_size, .hdr_ratio = 100});
    }

    Blocks convert_posted(awb_stat_info_t request = {})
    {
        // The blocks start as zeros. As ramp() has no red below its offset, a conversion that
        // reports success but writes nothing cannot pass for one of its scenes.
        Blocks blocks(AWB_WORKING_BUF_SIZE / sizeof(awb_blk_stat_t));
        EXPECT_EQ(camera->control(AWB_ALGO_CTRL_TEST_HLS_CONVERT, &request, sizeof request, blocks.data(),
                                  AWB_WORKING_BUF_SIZE),
                  AWB_OK);
        return blocks;
    }

    Blocks post_and_convert(const sim::Scene& scene, const awb_stat_info_t& request = {})
    {
        // The scene must be in place before its statistics are posted, and the conversion works on
        // what was posted last. If the post is refused, the blocks returned are still those of the
        // earlier scene, which several tests rely on.
        camera->show(scene);
        camera->post_statistics();
        return convert_posted(request);
    }

    Blocks blocks_of_frame()
    {
        // This runs no frame itself. It asks for the blocks the camera already holds, so the
        // caller has to run a frame first.
        Blocks blocks(AWB_WORKING_BUF_SIZE / sizeof(awb_blk_stat_t));
        camera->get(AWB_ALGO_CTRL_GET_CB_STAT, awb_cb_stat_req_t{blocks.data(), AWB_WORKING_BUF_SIZE});
        return blocks;
    }

    // Declared before the camera and so destroyed after it, which keeps the capture alive for
    // anything the camera logs through its hooks on the way out.
    LogCapture log;
    sim::Tuning tuning = sim::sample_tuning();
    std::optional<sim::Camera> camera;
};

class OfEachIsp : public RawStatistics, public testing::WithParamInterface<sim::Isp> {};
INSTANTIATE_TEST_SUITE_P(RawStatistics, OfEachIsp, testing::ValuesIn(sim::kIsps));

TEST_P(OfEachIsp, GiveBackTheScenePostedAndByPointer)
{
    for (const uint32_t from_sums : {0, 1}) {
        // The switch is set before start(), so both values get a camera of their own.
        tuning.normal.linearaao.enable = from_sums;
        start(GetParam());
        EXPECT_TRUE(shows(post_and_convert(ramp(100)), ramp(100))) << from_sums;
        // The frame shows another scene than the one posted, so blocks left from the first half
        // cannot satisfy the second.
        camera->shoot(ramp(900));
        EXPECT_TRUE(shows(blocks_of_frame(), ramp(900))) << from_sums;
    }
}

TEST_P(OfEachIsp, AreClassifiedByTheConfiguredAreas)
{
    sim::Scene scene(sim::kFoliage.under_d65, kWidth, kHeight);
    // Each light gets a column of its own, at the x of its enum value. The enum values must stay
    // below 31, because the last column has to remain foliage.
    for (const sim::LightInfo& light : sim::kLights)
        scene.paint({.x = static_cast<int>(light.light), .width = 1}, sim::kSampleSensor.grey(light.light));
    start(GetParam());

    // An ISP that knows no areas, so that no code can come from it.
    awb_stat_config_t blind = tuning.stat_config;
    blind.light_bounds = {};
    const sim::RawStatistics raw = sim::encode(GetParam(), blind, scene);
    post(raw, raw.line_size);
    const Blocks blocks = convert_posted();
    // The first row is enough: there the index of a block is its column, and so the light's enum
    // value.
    for (const sim::LightInfo& light : sim::kLights)
        EXPECT_EQ(block_light(blocks[static_cast<size_t>(light.light)]), light.code) << light.name;
    // The last column was never painted over, so its foliage must fall outside all the areas.
    EXPECT_EQ(block_light(blocks[kWidth - 1]), AWB_LIGHT_OUTSIDE);
}

TEST_P(OfEachIsp, WithTooShortLinesLeaveTheBlocksAsTheyWere)
{
    start(GetParam());
    // Fills the blocks with a known scene first. The refused buffers hold another one, ramp(900),
    // so a partial takeover would show.
    post_and_convert(ramp(100));

    // The buffer is as short as its lines say, so that a read beyond them shows under the sanitizers.
    const sim::RawStatistics whole = sim::encode(GetParam(), tuning.stat_config, ramp(900));
    const uint32_t line_size = whole.line_size - 1;
    sim::RawStatistics cut{{whole.bytes.begin(), whole.bytes.begin() + line_size * kHeight}};

    // Both ways in log the same text, so the log is emptied before each to keep one message from
    // answering for the other.
    log.clear();
    post(cut, line_size);
    EXPECT_THAT(log.text(), HasSubstr("Error, invalid buffer size"));
    EXPECT_TRUE(shows(convert_posted(), ramp(100)));

    log.clear();
    // The second way in: the frame's input points at the short buffer itself, and no post takes
    // place.
    camera->input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    camera->input.stat = cut.bytes.data();
    camera->input.line_size = line_size;
    camera->run_frame();
    EXPECT_THAT(log.text(), HasSubstr("Error, invalid buffer size"));
    EXPECT_TRUE(shows(blocks_of_frame(), ramp(100)));
}

TEST_F(RawStatistics, OfAnotherIspThanTheLastStartedAreRefused)
{
    start(sim::Isp::k7_0);
    post_and_convert(ramp(100));
    // Starting a second camera, even on another sensor, changes the format that the first one's
    // posts are parsed as. The conversion still succeeds, but on the statistics taken before.
    const sim::Camera other(tuning, {.source = sim::TuningSource::kNvram, .isp = sim::Isp::k8_0, .sensor_index = 1});
    EXPECT_TRUE(shows(post_and_convert(ramp(900)), ramp(100)));
    EXPECT_THAT(log.text(), HasSubstr("[awb_stat_main_v8_0] Err: unsupported aao format!"));
}

TEST_F(RawStatistics, OfAnHdrFrameAreCompressedByTheRequestsVirtualGamma)
{
    tuning.normal.misc.vgamma_en = 1;
    start();
    camera->input.hdr_ratio = 400;
    camera->input.hdr_mode = 1;
    // Block 1 has a green of 2000, exactly at the turning point, and must come through unchanged.
    // The other blocks exceed it in all three channels.
    const auto scene = sim::Scene({4000, 8000, 6000}, kWidth, kHeight).paint({.x = 1}, {1000, 2000, 1500});
    const Blocks blocks = post_and_convert(scene, {.vgamma_tp = 2000, .vgamma_ct = 14'000});

    // Half-way from the turning point to the ceiling.
    constexpr double kGreen = (2000 + 4095) / 2.0;
    // Green 8000 lies (8000 - 2000) / (14000 - 2000) = 0.5 of the way, which gives 3047.5. Red and
    // blue keep their ratio to green, 0.5 and 0.75. Compressed on its own, red 4000 would come out
    // near 2349 and not 1524.
    EXPECT_NEAR(blocks[0].r, kGreen * 0.5, 2);
    EXPECT_NEAR(blocks[0].g, kGreen, 2);
    EXPECT_NEAR(blocks[0].b, kGreen * 0.75, 2);
    EXPECT_THAT(blocks[1], FieldsAre(1000, 2000, 1500, testing::_));
}

TEST_F(RawStatistics, TakeTheFramesVirtualGammaElseTheInstancesWhichTheDebugPropertiesFillOnlyUntilTheHostSetsIt)
{
    struct Gamma {
        uint32_t tp, ct;
    };
    using Pair = std::optional<Gamma>;
    // Each pair has its ceiling as far above the scene's green of 8,000 as its turning point is below it.
    constexpr Gamma kFrames{2000, 14'000};
    constexpr Gamma kHosts{1000, 15'000};
    constexpr Gamma kTuners{4000, 12'000};
    // The three turning points give greens of 3047.5, 2547.5 and 4047.5, far enough apart for a
    // tolerance of 2 to tell whose pair was used. The frame's pair wins over the host's, and the
    // host's over the properties'.
    const struct {
        Pair tuners, hosts, frames;
        uint32_t turning_point;
    } rows[] = {
        {{}, {}, kFrames, kFrames.tp},    {kTuners, {}, {}, kTuners.tp},          {{}, kHosts, {}, kHosts.tp},
        {kTuners, kHosts, {}, kHosts.tp}, {kTuners, kHosts, kFrames, kFrames.tp},
    };
    tuning.normal.misc.vgamma_en = 1;
    const auto scene = sim::Scene({4000, 8000, 6000}, kWidth, kHeight);
    for (const auto& [tuners, hosts, frames, turning_point] : rows) {
        const ScopedProperty enable("vendor.debug.awb.vgamma.en", tuners ? "1" : "0");
        const ScopedProperty ct("vendor.debug.awb.vgamma.ct", std::to_string(tuners ? tuners->ct : 0));
        const ScopedProperty tp("vendor.debug.awb.vgamma.tp", std::to_string(tuners ? tuners->tp : 0));
        start();
        camera->input.hdr_ratio = 400;
        camera->input.hdr_mode = 1;
        // The host's pair is set before the reallocation below, so the rows with both pairs prove
        // that rereading the properties does not overwrite it. In this record the ceiling comes
        // before the turning point.
        if (hosts)
            camera->set(AWB_ALGO_CTRL_SET_LTM_INFO,
                        awb_ltm_info_t{0, nullptr, 4, static_cast<int32_t>(hosts->ct), hosts->tp});
        // A new stream reads the properties again.
        camera->control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
        // Without a pair of its own the frame sends zeros, which lets the instance's pair apply.
        const Gamma own = frames.value_or(Gamma{});
        const Blocks blocks = post_and_convert(scene, {.vgamma_tp = own.tp, .vgamma_ct = own.ct});

        // Half-way from the turning point to the ceiling.
        EXPECT_NEAR(blocks[0].g, (turning_point + 4095) / 2.0, 2) << turning_point;
        EXPECT_NEAR(blocks[0].r, blocks[0].g * 0.5, 2) << turning_point;
    }
}

TEST_F(RawStatistics, PostedFromAnotherThreadGiveEveryFrameOneWholeScene)
{
    start();
    const std::array scenes{ramp(100), ramp(900)};
    // Both buffers are encoded up front and declared before the thread, which is stopped and
    // joined before they go away. They share ISP and configuration, so one line size serves both.
    const std::array raws{sim::encode(sim::Isp::k6s, tuning.stat_config, scenes[0]),
                          sim::encode(sim::Isp::k6s, tuning.stat_config, scenes[1])};
    std::atomic<int> posts = 0;
    const std::jthread poster([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            post(raws[posts % 2], raws[0].line_size);
            // Counted after the post returns, so a new count means that a whole post has been
            // made.
            ++posts;
            posts.notify_one();
        }
    });
    camera->input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    // The first frame waits for the first post. Later ones wait until the count differs from the
    // one read after the frame before, so that the threads really interleave.
    for (int frame = 0, seen = 0; frame < 20; ++frame, seen = posts) {
        posts.wait(seen);
        camera->run_frame();
        const Blocks blocks = blocks_of_frame();
        // Which scene a frame gets is left to chance, but a mixture of the two matches neither.
        EXPECT_TRUE(shows(blocks, scenes[0]) || shows(blocks, scenes[1])) << frame;
    }
}

TEST_F(RawStatistics, AreDumpedBeforeAndAfterTheConversion)
{
    const DebugRoot root;
    const ScopedProperty dump("vendor.debug.awb_CalIllumDbg.enable", "1");
    start();
    post_and_convert(ramp(100));
    camera->shoot(ramp(900));

    // The last digit of a file name counts the conversions: 0 is the posted scene, 1 the frame by
    // pointer. The digit before it is 0 for the parsed statistics and 1 for the converted blocks.
    const struct {
        const char* number;
        size_t size; ///< the buffer of a frame by pointer always has room for two exposures
        int offset;
    } dumps[] = {{"0.bin", sizeof(hls_stat_t), 100}, {"1.bin", sizeof(hls_multi_stat_t), 900}};
    for (const auto& [number, size, offset] : dumps) {
        const std::string stem = root.path() / "data/vendor/awb/awb_";
        const std::string parsed = read_file(stem + "0_" + number);
        // An assertion and not an expectation, because the copy below would read past the end of a
        // missing or short file.
        ASSERT_EQ(parsed.size(), size);
        uint32_t first_red = 0;
        std::memcpy(&first_red, &parsed[offsetof(hls_stat_t, le)], sizeof first_red);
        // Block 0 of a ramp has a red equal to the offset.
        EXPECT_EQ(first_red, offset);

        const std::string converted = read_file(stem + "1_" + number);
        Blocks blocks(kWidth * kHeight);
        // The dump may be longer than the grid, but must hold at least its 768 blocks.
        ASSERT_GE(converted.size(), blocks.size() * sizeof blocks[0]);
        std::memcpy(blocks.data(), converted.data(), blocks.size() * sizeof blocks[0]);
        EXPECT_TRUE(shows(blocks, ramp(offset)));
    }
}

} // namespace
} // namespace awb::test
