// HDR white balance: the gain of the highlights, from statistics of two exposures or of one.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lut/debug_block.h"
#include "runtime/debug_packer.h"
#include "simulator/camera.h"
#include "simulator/hdr_statistics.h"
#include "simulator/tuning/hdr.h"
#include "support/debug_blocks.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {
namespace {

// The tests put a simulated two-exposure picture, or a single one, through a whole camera and
// check the gain it gives the highlights next to the gain of the whole picture. The fixture holds
// the tuning, the statistics and the camera: a test changes the tuning first, then calls start(),
// which builds the other two from it, and then shoot(), which hands the statistics over and runs
// frames. What comes out is read from the frame's output, from the ISP registers, from the host's
// queries or from the debug records. Between the start node and the stop node the gain passes from
// that of the room to that of the highlights, so many tests compare nodes as well as gains.
constexpr uint32_t kRatio = 400;
// The two lights lie far apart, so a gain that neutralises one cannot pass for the other within
// the tolerances used below.
const sim::Color kLamp = sim::kSampleSensor.grey(sim::Light::kTungsten);
const sim::Color kDaylight = sim::kSampleSensor.grey(sim::Light::kD65);

/// A lamp-lit room. A quarter of it is a window, which only the short exposure does not blow out.
sim::Scene room_with_window(int width = sim::kGridWidth, int height = sim::kGridHeight)
{
    // The window runs from three quarters of the width to the right edge: at a width of 64 it
    // begins at column 48 and takes 16 columns. The factor brings daylight's green to 12000 and
    // scales red and blue alike, so the colour, and with it the expected gain, stays that of
    // daylight.
    return sim::Scene(kLamp, width, height).add_noise(1).paint({.x = width * 3 / 4}, kDaylight * (12000 / kDaylight.g));
}

/// The second generation's HDR summary and its daylight row, out of the packed debug records.
struct Gen2HdrRecords {
    // Both records start at zero, so one that the unpacking left unfilled would fail the
    // comparisons instead of showing stray memory.
    awb2_dbg_hdr_summary_t summary{};
    awb2_dbg_hdr_light_t daylight{};
};

Gen2HdrRecords unpack_hdr_records(const awb_dbg_info_t& info)
{
    Gen2HdrRecords records;
    // The table is indexed by record identifier and reaches past the last light's row. Entries
    // that stay empty have no destination, so only the two records named below are wanted.
    std::array<dbg_info_entry_t, int{kDbgHdrLights} + AWB_LIGHT_NUM> entries{};
    entries[kDbgHdrSummary] = {&records.summary, sizeof records.summary};
    entries[nth_field(kDbgHdrLights, AWB_LIGHT_D)] = {&records.daylight, sizeof records.daylight};
    dbg_info_unpack(entries, std::as_bytes(std::span(info.gen2.records)), 0);
    return records;
}

// Each test runs once per generation, and GetParam() tells which one the camera is built for.
class HdrWhiteBalance : public OnEachGeneration {
protected:
    HdrWhiteBalance() { sim::tune_hdr(tuning); }

    // Builds a new camera from the tuning as it stands now, so changes made to the tuning before
    // the call count and nothing of an earlier estimate is carried over. A test may call it
    // repeatedly; input fields set on the old camera are lost.
    void start(sim::Isp isp = sim::Isp::k7s)
    {
        camera.reset();
        camera.emplace(tuning, sim::Setup{.generation = GetParam(), .isp = isp});
        look();
    }

    // The statistics take their block counts from the tuning, so this must run again whenever a
    // test changes the window counts; otherwise the camera would be handed a grid of the old size.
    void look()
    {
        const awb_stat_config_t& config = tuning.stat_config;
        statistics.emplace(room_with_window(config.win_num_x, config.win_num_y), config, kRatio);
    }

    /// The light value of the highlights is one estimate late, so a settled result takes two.
    awb_output_t shoot(uint32_t hdr_mode = 1, int frames = 2)
    {
        // One-shot mode leaves out the gradual approach of video, so the output is the estimate
        // itself.
        camera->input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
        // The ratio is in hundredths: 400 means that the long exposure is four times the short
        // one.
        camera->input.hdr_ratio = kRatio;
        camera->input.hdr_mode = hdr_mode;
        for (int frame = 0; frame < frames; ++frame) {
            // The buffers are handed over anew before each frame. The checks are EXPECT and not
            // ASSERT because ASSERT needs a function that returns void.
            EXPECT_EQ(camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, statistics->hand_over(hdr_mode)), AWB_OK);
            EXPECT_EQ(camera->run_frame(), AWB_OK);
        }
        return camera->output;
    }

    // Writes the protection into the tuning and starts afresh, so the results of several calls
    // differ by their mode alone and can be compared with each other.
    awb_output_t shoot_protected(uint16_t mode, uint16_t slope_limit)
    {
        hdr.protection_mode = mode;
        hdr.slope_limit = slope_limit;
        start();
        return shoot();
    }

    sim::Tuning tuning = sim::sample_tuning();
    // A reference into `tuning`, which must therefore be declared before it. Writing through it
    // changes what the next start() uses, not a camera that already runs.
    awb_hdrconfig_Param& hdr = tuning.hdrwb.hdrconfig;
    std::optional<sim::HdrStatistics> statistics;
    // Declared last, so the camera is destroyed before the statistics whose buffers it was given.
    std::optional<sim::Camera> camera;
};

TEST_P(HdrWhiteBalance, GivesTheHighlightsTheGainOfTheirOwnLight)
{
    // The highlights must come out the same whether the nodes are searched in the host's histogram
    // or in the library's own.
    for (const uint16_t own_histogram : {0, 1}) {
        SCOPED_TRACE(own_histogram);
        hdr.use_own_histogram = own_histogram;
        start();
        const awb_output_t out = shoot();
        EXPECT_THAT(out.pv_awb_gain, NeutralWithin(3, kLamp));
        EXPECT_THAT(out.se_protected_gain, NeutralWithin(3, kDaylight));
        EXPECT_THAT(out.se_output_gain, NeutralWithin(3, kDaylight));
        // The passage to the highlights' gain must not begin noticeably below the level of the
        // room, or lamp-lit parts would take on some of the daylight gain. The five percent leave
        // space for the noise of the scene.
        EXPECT_GE(out.hdr_start_node, kLamp.g * 0.95);
        EXPECT_LT(out.hdr_start_node, out.hdr_stop_node);
    }
}

TEST_P(HdrWhiteBalance, AnswersTheHostsQueries)
{
    tuning.hdrwb.hdrextendywin.extension[AWB_LIGHT_D] = 7;
    start();
    EXPECT_EQ(camera->get<awb_hdrextendywin_Param>(AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN).extension[AWB_LIGHT_D], 7);
    // Before the first HDR frame the runtime state is off although the tuning enables HDR; the
    // same query after the frames gives 1.
    EXPECT_EQ(camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE), 0u);

    // Only a simulation keeps the classified blocks.
    const auto simulate = [](uint8_t on) { awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_SET_SIM_MODE, &on, 1, nullptr, 0); };
    simulate(1);
    shoot();
    // The mode is set through the library and not through the fixture, so the test must switch it
    // back itself. The blocks kept by the frames in between remain readable afterwards.
    simulate(0);
    EXPECT_EQ(camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE), 1u);

    // A record for each statistics block, not for each of the 32 x 24 parent blocks, or the size of an address.
    std::vector<awb_pb_stat_t> blocks(sim::kGridWidth * sim::kGridHeight);
    const auto size_of = [](size_t records) { return static_cast<uint32_t>(records * sizeof(awb_pb_stat_t)); };
    const auto lit_by = [&blocks](uint32_t light) {
        return std::count_if(blocks.begin(), blocks.end(),
                             [light](const awb_pb_stat_t& block) { return block.light == light; });
    };
    // Marks every record with AWB_LIGHT_NUM, which is no light, before asking. Records that the
    // library leaves alone can then be counted, and an earlier answer cannot pass for a new one.
    const auto ask = [&](uint32_t size) {
        std::fill(blocks.begin(), blocks.end(), awb_pb_stat_t{.light = AWB_LIGHT_NUM});
        return camera->control(AWB_ALGO_CTRL_GET_HDR_CB_STAT, nullptr, 0, blocks.data(), size);
    };
    // 9 lies just beyond the accepted size of an address, the second size is that of the parent
    // grid, and the third is one byte short of the full grid.
    for (const uint32_t refused : {9u, size_of(AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y), size_of(blocks.size()) - 1}) {
        EXPECT_NE(ask(refused), AWB_OK) << refused;
        EXPECT_EQ(lit_by(AWB_LIGHT_NUM), std::ssize(blocks)) << refused << ": nothing is written";
    }
    // The size of an address, 8, does not limit the answer: the counts below are the same as for
    // the full size, so the buffer must have space for the whole grid in either case.
    for (const uint32_t taken : {8u, size_of(blocks.size())}) {
        ASSERT_EQ(ask(taken), AWB_OK) << taken;
        EXPECT_EQ(lit_by(AWB_LIGHT_D), std::ssize(blocks) / 4) << taken << ": the window is a quarter of the blocks";
        // The last record is the bottom right block, which lies in the window. This catches an
        // answer that stops early or has its rows and columns mixed up.
        EXPECT_EQ(static_cast<int>(blocks.back().light), AWB_LIGHT_D) << taken;
    }
}

TEST_P(HdrWhiteBalance, RepeatsTheLongExposureWithoutConfidence)
{
    // With all its entries at zero, no number of highlight blocks earns confidence. The window is
    // still in the picture, so only the confidence keeps its daylight gain away.
    tuning.hdrwb.hdrconfidence.block_count = {};
    start();
    const awb_output_t out = shoot();
    EXPECT_THAT(out.pv_awb_gain, NeutralWithin(3, kLamp));
    // The tolerance is far below the 3 used against a light, because the two gains come from the
    // same output and must agree.
    EXPECT_THAT(out.se_protected_gain, GainNear(out.pv_awb_gain, 0.5));
}

TEST_P(HdrWhiteBalance, RepeatsTheLongExposureOutsideHdrFrames)
{
    start();
    // The same bright window is handed over, but the frame is not an HDR frame, so neither of the
    // short exposure's gains may follow it.
    const awb_output_t out = shoot(0);
    EXPECT_THAT(out.se_protected_gain, GainNear(out.pv_awb_gain, 0.5));
    EXPECT_THAT(out.se_output_gain, GainNear(out.pv_awb_gain, 0.5));
}

TEST_P(HdrWhiteBalance, EachProtectionFlattensTheSlopeInItsOwnWay)
{
    constexpr uint16_t kLimit = 100;
    // Mode 0 leaves the slope as it is and serves as the reference for the other three.
    const awb_output_t steep = shoot_protected(0, kLimit);

    const awb_output_t earlier = shoot_protected(1, kLimit);
    // Mode 1 stretches the passage downwards: it starts at a darker level and ends at the same
    // one, so the same change of gain is spread over more levels.
    EXPECT_LT(earlier.hdr_start_node, steep.hdr_start_node);
    EXPECT_EQ(earlier.hdr_stop_node, steep.hdr_stop_node);

    // Blue changes most, so it is the channel that ends at the limit.
    const awb_output_t weaker = shoot_protected(2, kLimit);
    // The limit counts gain steps per 4096 levels. Over 2048 levels, for example, a limit of 100
    // lets blue fall by 100 * 2048 / 4096 = 50, and mode 2 ends there instead of at the full
    // daylight gain.
    const double levels = steep.hdr_stop_node - steep.hdr_start_node;
    EXPECT_NEAR(weaker.se_protected_gain.b, steep.pv_awb_gain.b - kLimit * levels / 4096, 3);
    EXPECT_EQ(weaker.hdr_start_node, steep.hdr_start_node);

    const awb_output_t later = shoot_protected(3, kLimit);
    // Blue falls on the way from lamp to daylight, so the change is positive. Mode 3 keeps all of
    // it and moves the stop node up: a change of 300 at a limit of 100 takes 300 * 4096 / 100 =
    // 12288 levels.
    const double change = steep.pv_awb_gain.b - steep.se_protected_gain.b;
    EXPECT_NEAR(later.hdr_stop_node, steep.hdr_start_node + change * 4096 / kLimit, 1);
    EXPECT_THAT(later.se_protected_gain, GainNear(steep.se_protected_gain));
}

TEST_P(HdrWhiteBalance, RescalesTheNodesOnceForAPictureThatANetworkMerged)
{
    constexpr uint32_t kNetworkMode = 100;
    constexpr uint32_t kNetworkRatio = 1600;
    start();
    const awb_output_t before = shoot();
    // One frame at a time, with nothing new to start from. If the rescale were applied to nodes
    // already rescaled, a node of 1000 would go to 4000, 16000 and 64000; it must stay at 4000 in
    // all three frames.
    for (int frame = 0; frame < 3; ++frame) {
        const awb_output_t out = shoot(kNetworkMode, 1);
        // shoot() still gives kRatio as the frame's ratio, so the factor of four does not come
        // from that input. Multiplying before dividing keeps the whole-number result exact.
        EXPECT_EQ(out.hdr_start_node, before.hdr_start_node * kNetworkRatio / kRatio);
        EXPECT_EQ(out.hdr_stop_node, before.hdr_stop_node * kNetworkRatio / kRatio);
    }
}

TEST_P(HdrWhiteBalance, RescalesAFramesRegistersOnRequest)
{
    start();
    const awb_hw_info_t frame = shoot().private_info[0];
    awb_hw_info_t wide{};
    // The 16 is the new bit depth. Four bits more than 12 multiply a node by 16, and the ratio of
    // 4 divides it again, so a start node of 1000 becomes 4000.
    camera->exchange(AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, awb_ai_remap_input_t{frame, kRatio, 16}, wide);
    EXPECT_EQ(wide.v7_s.start_node, 4 * frame.v7_s.start_node) << "four more bits, of which the ratio takes two";
    // The nodes lie four times as far apart while the gains stay, so each slope falls to a
    // quarter. The tolerance takes up the rounding of both slopes.
    EXPECT_NEAR(wide.v7_s.slopes.r, frame.v7_s.slopes.r / 4.0, 2);
}

TEST_P(HdrWhiteBalance, StartsFromAReload)
{
    // The camera starts with an all-zero HDR tuning. The assignment happens in place, so `hdr`
    // still refers to the live block.
    tuning.hdrwb = {};
    start();
    sim::tune_hdr(tuning);
    camera->retune(tuning);

    // A single frame must do here: the reloaded tuning has to work from the first estimate after
    // it.
    EXPECT_THAT(shoot(1, 1).se_protected_gain, NeutralWithin(3, kDaylight));
}

TEST_P(HdrWhiteBalance, FollowsALargerWindow)
{
    // The small grid comes first, so anything sized or kept for it would show once the larger grid
    // replaces it on the same camera.
    tuning.stat_config.win_num_x = 64;
    tuning.stat_config.win_num_y = 48;
    start();
    EXPECT_THAT(shoot().se_protected_gain, NeutralWithin(3, kDaylight));

    tuning.stat_config.win_num_x = sim::kGridWidth;
    tuning.stat_config.win_num_y = sim::kGridHeight;
    // The camera has to learn the new counts before statistics of that size reach it, so look()
    // comes only after the configuration and the reload.
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &tuning.stat_config}), AWB_OK);
    camera->reload_tuning();
    look();
    EXPECT_THAT(shoot().se_protected_gain, NeutralWithin(3, kDaylight));
}

TEST_P(HdrWhiteBalance, TakesBothExposuresFromTheRawStatistics)
{
    for (const sim::Isp isp : {sim::Isp::k7_0, sim::Isp::k7s, sim::Isp::k8_0}) {
        SCOPED_TRACE(static_cast<int>(isp));
        // The pictures come through the camera's own raw statistics here, so neither the fixture's
        // shoot() nor its statistics buffers are used.
        start(isp);
        // Without a histogram the start node stays at 0, and the lamp's blocks count too, by their brightness.
        camera->show_hdr(sim::Scene(kLamp * 0.1).paint({.x = 64}, kDaylight * 12), kRatio);
        const awb_output_t out = camera->shoot();
        EXPECT_THAT(out.pv_awb_gain, NeutralWithin(5, kLamp));
        EXPECT_THAT(out.se_protected_gain, NeutralWithin(3, kDaylight));

        const awb_hw_info_t& registers = out.private_info[0];
        // Each ISP has its own register layout. On 8.0 the gain sits in a matrix, whose first
        // element is the red of the diagonal; the other two keep plain gains.
        const uint32_t red = isp == sim::Isp::k8_0  ? registers.v8_0.se_matrix[0]
                             : isp == sim::Isp::k7s ? registers.v7_s.se_gain[0].r
                                                    : registers.v7_0.se_gain[0].r;
        EXPECT_EQ(red, out.se_protected_gain.r);
    }
}

TEST_P(HdrWhiteBalance, BalancesTheHighlightsOfASingleExposure)
{
    // With these two switches the highlights are estimated from the one picture that show() gives,
    // without a second exposure or a ratio.
    hdr.method2_enable = 0;
    hdr.se_hdr_enable = 1;
    start();
    camera->show(sim::Scene(kLamp * 0.1).paint({.x = 96}, kDaylight * 3.5));
    const awb_output_t out = camera->shoot();

    // A block of the window weighs 121 and one of the room 4, so the lamp keeps a say of 12 in 133.
    const awb_gain_t day = sim::white_gain(kDaylight);
    const awb_gain_t lamp = sim::white_gain(kLamp);
    // For each window block there are three room blocks, hence 121 and 3 * 4 = 12. Red gains of
    // 1000 for day and 600 for lamp, for example, would mix to 128200 / 133, about 964. Green is
    // 512 whatever the mix.
    EXPECT_THAT(out.se_protected_gain,
                GainNear({(121 * day.r + 12 * lamp.r) / 133, 512, (121 * day.b + 12 * lamp.b) / 133}, 1));
}

TEST_P(HdrWhiteBalance, InVideoCoversTheTunedShareOfTheWayEachFrame)
{
    start();
    const double own = shoot().se_output_gain.r;
    // Must come after the settled HDR result: it brings the camera back to the lamp's gain, from
    // which the video frames then set out.
    const double lamp = shoot(0, 1).se_output_gain.r;

    camera->input.speed_mode = AWB_SPEED_MODE_SMOOTH;
    camera->input.hdr_mode = 1;
    std::vector<double> moves;
    // The first frames may not move yet, as the highlights' estimate lags, so shares up to 0.02
    // are passed over. The limit of 12 ends the loop if the gain never moves, and the comparison
    // then fails for want of two values.
    for (int frame = 0; frame < 12 && moves.size() < 2; ++frame) {
        camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, statistics->hand_over());
        camera->run_frame();
        if (const double share = (camera->output.se_output_gain.r - lamp) / (own - lamp); share > 0.02)
            moves.push_back(share);
    }
    // Each frame covers a quarter of what is left. From 600 towards 1000 the gain goes to 700 and
    // then to 775, which is 0.25 and 0.4375 of the whole way.
    EXPECT_THAT(moves, testing::Pointwise(testing::DoubleNear(0.02), {0.25, 1 - 0.75 * 0.75}));
}

TEST_P(HdrWhiteBalance, IsSwitchedOffByAProperty)
{
    // Set before start(), so the camera is built with the property in place. shoot() still expects
    // the host's buffers to be accepted, so a host need not know that HDR white balance is off.
    const ScopedProperty disable("vendor.awb.debug.hdrwb.disable", "1");
    start();
    EXPECT_EQ(shoot().private_info[0].v7_s.valid, 0u);
    EXPECT_EQ(camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_METHOD), 0u);
}

TEST_P(HdrWhiteBalance, ReportsItsEstimateInTheDebugInformation)
{
    constexpr int kWindowBlocks = sim::kGridWidth * sim::kGridHeight / 4;
    // With the start node at the highlights, no block of the room counts.
    hdr.turning_ratio_low = 0;
    hdr.turning_ratio_high = 1;
    start();
    // Set after start(), which would have replaced the camera and its input. The value only has to
    // turn up again in the record.
    camera->input.ccm.se[8] = 600;
    const awb_output_t out = shoot();
    const awb_dbg_info_t info = DebugBlocks(*camera).info;

    // Generic, because the two generations keep these fields in records of different types under
    // the same names.
    const auto expect_results = [&](const auto& record) {
        EXPECT_EQ(record.protected_gain.r, out.se_protected_gain.r);
        EXPECT_EQ(record.start_node, out.hdr_start_node);
        EXPECT_EQ(record.stop_node, out.hdr_stop_node);
        EXPECT_EQ(record.total_block_count, kWindowBlocks);
        EXPECT_EQ(record.daylight_share, 100);
        EXPECT_EQ(record.confidence, 256);
    };
    if (GetParam() == sim::Generation::kFirst) {
        const awb1_dbg_hdr_t& record = info.gen1.hdr;
        expect_results(record);
        EXPECT_EQ(record.method_flags, 2u | 512u);
        EXPECT_EQ(record.p[AWB_LIGHT_D], 100);
        EXPECT_EQ(record.block_counts[AWB_LIGHT_D], kWindowBlocks);
        EXPECT_EQ(record.se_ccm[8], 600);
        return;
    }
    // The second generation splits what the first has in one record: the results and the matrix
    // are in the summary, the figures of each light in a row of its own.
    const auto [summary, daylight] = unpack_hdr_records(info);
    expect_results(summary.results);
    EXPECT_EQ(summary.results.hdr_ratio, kRatio);
    EXPECT_EQ(daylight.p, 100);
    EXPECT_EQ(daylight.block_count, kWindowBlocks);
    EXPECT_EQ(summary.se_ccm[8], 600);
}

TEST_P(HdrWhiteBalance, SearchesItsNodesOnceAnEstimateThoughTheHostsHistogramComesOrGoesMeanwhile)
{
    using Nodes = std::pair<uint32_t, uint32_t>;
    // With `cycle` 4, an estimate's second frame searches the nodes in the host's histogram if there is one, and its
    // third gathers the statistics, which search the library's own histogram when the second did not.
    const auto nodes_at_cycle = [&](uint32_t cycle, bool at_search, bool at_statistics) {
        // A new camera for each run: smoothed nodes depend on those before them, and a changed
        // `hdr` counts only from here.
        start();
        camera->input.speed_mode = AWB_SPEED_MODE_SMOOTH;
        camera->input.hdr_ratio = kRatio;
        camera->input.hdr_mode = 1;
        camera->input.dynamic_cycle_enable = 1;
        camera->input.dynamic_cycle = cycle;
        const auto film = [&](bool with_histogram) {
            awb_hls_buf_info_t info = statistics->hand_over();
            // The host's histogram has every pixel at half of full scale.
            uint32_t(&luminance)[AWB_HISTOGRAM_BINS] = static_cast<awb_aaho_t*>(info.aaho)->luminance;
            std::fill(std::begin(luminance), std::end(luminance), 0);
            // Only one bin is filled, or none. An all-zero histogram stands for a host that
            // supplies none in this frame.
            luminance[AWB_HISTOGRAM_BINS / 2] = with_histogram ? 1000 : 0;
            EXPECT_EQ(camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, info), AWB_OK);
            EXPECT_EQ(camera->run_frame(), AWB_OK);
        };
        // A new cycle begins with a whole estimate.
        film(true);
        // With a cycle of 4 the frames 0 and 3 have the histogram, and frames 1 and 2 follow the
        // two flags. With a cycle of 1 the only frame is the whole estimate and follows
        // `at_search`.
        for (uint32_t frame = 0; frame < cycle; ++frame)
            film(cycle == 1 || frame == 1 ? at_search : frame == 2 ? at_statistics : true);
        return Nodes{camera->output.hdr_start_node, camera->output.hdr_stop_node};
    };
    const Nodes by_host = nodes_at_cycle(1, true, true);
    const Nodes by_own = nodes_at_cycle(1, false, false);
    // Every percentile of the host's histogram is in its one bin.
    ASSERT_EQ(by_host.first, 4 * AWB_HISTOGRAM_BINS / 2);
    // The rows below prove something only if the two histograms lead to different nodes.
    ASSERT_NE(by_own.first, by_host.first);
    // The window is a quarter of the blocks, and its green is clipped into the top bin of the library's histogram. So
    // the brightest tenth lies in that bin, nothing lies above it, and the turning point is that bin's level.
    ASSERT_EQ(by_own.first, 4 * (AWB_HISTOGRAM_BINS - 1));

    // The search frame alone decides: a host's histogram that appears only for the statistics
    // comes too late, and one that vanishes after the search changes nothing.
    const struct {
        bool at_search, at_statistics;
        Nodes expected;
    } rows[] = {
        {true, true, by_host},
        {true, false, by_host},
        {false, true, by_own},
        {false, false, by_own},
    };
    for (const auto& [at_search, at_statistics, expected] : rows)
        EXPECT_EQ(nodes_at_cycle(4, at_search, at_statistics), expected) << at_search << at_statistics;

    // Any switch value but 0 keeps to the library's own histogram, searched once an estimate however the host's comes
    // and goes. With the nodes smoothed, an estimate that searched the host's histogram too would end between the two.
    hdr.use_own_histogram = 2;
    hdr.smooth_nodes = 1;
    EXPECT_EQ(nodes_at_cycle(1, true, true), by_own);
    // Only the flags of the rows are used here; the expected nodes are those of the library's own
    // histogram throughout.
    for (const auto& row : rows) {
        EXPECT_EQ(nodes_at_cycle(4, row.at_search, row.at_statistics), by_own)
            << "switch 2, " << row.at_search << row.at_statistics;
    }
}

TEST_P(HdrWhiteBalance, ReportsTheBlocksOfItsLastStatisticsWhileItRestsOutsideHdrFrames)
{
    struct Counts {
        int32_t total, daylight;
        bool operator==(const Counts&) const = default;
    };
    // Reads the counts from wherever the generation at hand reports them, so the test itself need
    // not tell them apart.
    const auto counts_reported = [&] {
        const awb_dbg_info_t info = DebugBlocks(*camera).info;
        if (GetParam() == sim::Generation::kFirst)
            return Counts{info.gen1.hdr.total_block_count, info.gen1.hdr.block_counts[AWB_LIGHT_D]};
        const auto [summary, daylight] = unpack_hdr_records(info);
        return Counts{summary.results.total_block_count, daylight.block_count};
    };
    hdr.turning_ratio_low = 0;
    hdr.turning_ratio_high = 1;
    start();
    shoot();
    const Counts of_hdr = counts_reported();
    // Total and daylight agree because the ratios above leave out the room. The extra parentheses
    // keep the macro from splitting the braces at the comma.
    ASSERT_EQ(of_hdr, (Counts{sim::kGridWidth * sim::kGridHeight / 4, sim::kGridWidth * sim::kGridHeight / 4}));
    // These frames bring no new HDR statistics, so the record must go on showing the last counts,
    // neither cleared nor counted anew.
    shoot(0);
    EXPECT_EQ(counts_reported(), of_hdr);
}

using FirstGenerationHdr = HdrWhiteBalance;

TEST_P(FirstGenerationHdr, TakesItsPreferenceFromAGridWithEmptyAndOverfullNodes)
{
    awb_prefercolorv20_Param& grid = tuning.normal.prefercolorv20;
    // Assigning the whole block also clears every node, which is what leaves the others empty.
    grid = {.enable = 1, .x_weight = 1, .cell_numerator = 1, .cell_denominator = 1, .inverse_square_weight = 1};
    for (int row = 0; row < AWB_PREFER_GRID_ROWS; ++row) {
        grid.rows[row] = {.x = 200 * row - 900, .y = {900, 800, -800, -900}};
        // The other three nodes of each row are empty, and repeat this one.
        awb_prefer_base_curve_t& curve = grid.rows[row].base[0] = {.count = 1000};
        sim::fill(curve.r, 640);
        sim::fill(curve.b, 512);
    }
    start();
    // 640 / 512 raises red by 1.25 and 512 leaves blue alone. The preferred gain therefore
    // neutralises a colour with 1.25 times less red: where daylight needs 800, it gives 1000.
    const sim::Color less_red{kDaylight.r / 1.25, kDaylight.g, kDaylight.b};
    const awb_output_t out = shoot();
    EXPECT_THAT(out.se_protected_gain, NeutralWithin(3, less_red));
    // The preference goes into the protected gain only; this one still neutralises plain daylight.
    EXPECT_THAT(out.se_output_gain, NeutralWithin(3, kDaylight));
}

// The alias gives the test a suite name of its own, so it can be run for the first generation
// alone. GoogleTest reports a parameterised suite without an instantiation as a failure, so both
// names need one.
INSTANTIATE_TEST_SUITE_P(, FirstGenerationHdr, testing::Values(sim::Generation::kFirst));
INSTANTIATE_TEST_SUITE_P(, HdrWhiteBalance, HdrWhiteBalance::values(), HdrWhiteBalance::name);

} // namespace
} // namespace awb::test
