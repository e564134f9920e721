#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/camera.h"
#include "simulator/hdr_statistics.h"
#include "simulator/tuning/hdr.h"
#include "support/gain_matchers.h"

namespace awb::test {
namespace {

constexpr uint32_t kRatio = 400;
const sim::Color kLamp = sim::kSampleSensor.grey(sim::Light::kTungsten);
const sim::Color kDaylight = sim::kSampleSensor.grey(sim::Light::kD65);

/// A lamp-lit room. A quarter of it is a window, which only the short exposure does not blow out.
sim::Scene room_with_window(int width = sim::kGridWidth, int height = sim::kGridHeight)
{
    return sim::Scene(kLamp, width, height).add_noise(1).paint({.x = width * 3 / 4}, kDaylight * (12000 / kDaylight.g));
}

class HdrWhiteBalance : public testing::TestWithParam<sim::Generation> {
protected:
    HdrWhiteBalance() { sim::tune_hdr(tuning); }

    void start()
    {
        camera.reset();
        camera.emplace(tuning, sim::Setup{.generation = GetParam(), .isp = sim::Isp::k7s});
        look();
    }

    void look()
    {
        const awb_stat_config_t& config = tuning.stat_config;
        statistics.emplace(room_with_window(config.win_num_x, config.win_num_y), config, kRatio);
    }

    /// The light value of the highlights is one estimate late, so a settled result takes two.
    awb_output_t shoot(uint32_t hdr_mode = 1, int frames = 2)
    {
        camera->input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
        camera->input.hdr_ratio = kRatio;
        camera->input.hdr_mode = hdr_mode;
        for (int frame = 0; frame < frames; ++frame) {
            EXPECT_EQ(camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, statistics->hand_over(hdr_mode)), AWB_OK);
            EXPECT_EQ(camera->run_frame(), AWB_OK);
        }
        return camera->output;
    }

    awb_output_t shoot_protected(uint16_t mode, uint16_t slope_limit)
    {
        hdr.protection_mode = mode;
        hdr.slope_limit = slope_limit;
        start();
        return shoot();
    }

    sim::Tuning tuning = sim::sample_tuning();
    awb_hdrconfig_Param& hdr = tuning.hdrwb.hdrconfig;
    std::optional<sim::HdrStatistics> statistics;
    std::optional<sim::Camera> camera;
};

TEST_P(HdrWhiteBalance, GivesTheHighlightsTheGainOfTheirOwnLight)
{
    for (const uint16_t own_histogram : {0, 1}) {
        SCOPED_TRACE(own_histogram);
        hdr.use_own_histogram = own_histogram;
        start();
        const awb_output_t out = shoot();
        EXPECT_THAT(out.pv_awb_gain, NeutralWithin(3, kLamp));
        EXPECT_THAT(out.se_protected_gain, NeutralWithin(3, kDaylight));
        EXPECT_THAT(out.se_output_gain, NeutralWithin(3, kDaylight));
        EXPECT_GE(out.hdr_start_node, kLamp.g * 0.95);
        EXPECT_LT(out.hdr_start_node, out.hdr_stop_node);
    }
}

TEST_P(HdrWhiteBalance, AnswersTheHostsQueries)
{
    tuning.hdrwb.hdrextendywin.extension[AWB_LIGHT_D] = 7;
    start();
    EXPECT_EQ(camera->get<awb_hdrextendywin_Param>(AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN).extension[AWB_LIGHT_D], 7);
    EXPECT_EQ(camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE), 0u);

    // Only a simulation keeps the classified blocks.
    const auto simulate = [](uint8_t on) { awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_SET_SIM_MODE, &on, 1, nullptr, 0); };
    simulate(1);
    shoot();
    simulate(0);
    EXPECT_EQ(camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE), 1u);

    std::vector<awb_pb_stat_t> blocks(sim::kGridWidth * sim::kGridHeight);
    EXPECT_NE(camera->control(AWB_ALGO_CTRL_GET_HDR_CB_STAT, nullptr, 0, blocks.data(), 9), AWB_OK);
    ASSERT_EQ(camera->control(AWB_ALGO_CTRL_GET_HDR_CB_STAT, nullptr, 0, blocks.data(), 8), AWB_OK);
    EXPECT_EQ(static_cast<int>(blocks.back().light), AWB_LIGHT_D) << "the window";
}

TEST_P(HdrWhiteBalance, RepeatsTheLongExposureWithoutConfidence)
{
    tuning.hdrwb.hdrconfidence.block_count = {};
    start();
    const awb_output_t out = shoot();
    EXPECT_THAT(out.pv_awb_gain, NeutralWithin(3, kLamp));
    EXPECT_THAT(out.se_protected_gain, GainNear(out.pv_awb_gain, 0.5));
}

TEST_P(HdrWhiteBalance, RepeatsTheLongExposureOutsideHdrFrames)
{
    start();
    const awb_output_t out = shoot(0);
    EXPECT_THAT(out.se_protected_gain, GainNear(out.pv_awb_gain, 0.5));
    EXPECT_THAT(out.se_output_gain, GainNear(out.pv_awb_gain, 0.5));
}

TEST_P(HdrWhiteBalance, EachProtectionFlattensTheSlopeInItsOwnWay)
{
    constexpr uint16_t kLimit = 100;
    const awb_output_t steep = shoot_protected(0, kLimit);

    const awb_output_t earlier = shoot_protected(1, kLimit);
    EXPECT_LT(earlier.hdr_start_node, steep.hdr_start_node);
    EXPECT_EQ(earlier.hdr_stop_node, steep.hdr_stop_node);

    // Blue changes most, so it is the channel that ends at the limit.
    const awb_output_t weaker = shoot_protected(2, kLimit);
    const double levels = steep.hdr_stop_node - steep.hdr_start_node;
    EXPECT_NEAR(weaker.se_protected_gain.b, steep.pv_awb_gain.b - kLimit * levels / 4096, 3);
    EXPECT_EQ(weaker.hdr_start_node, steep.hdr_start_node);

    const awb_output_t later = shoot_protected(3, kLimit);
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
    for (int frame = 0; frame < 3; ++frame) {
        const awb_output_t out = shoot(kNetworkMode, 1);
        EXPECT_EQ(out.hdr_start_node, before.hdr_start_node * kNetworkRatio / kRatio);
        EXPECT_EQ(out.hdr_stop_node, before.hdr_stop_node * kNetworkRatio / kRatio);
    }
}

TEST_P(HdrWhiteBalance, StartsFromAReload)
{
    tuning.hdrwb = {};
    start();
    sim::tune_hdr(tuning);
    camera->retune(tuning);

    EXPECT_THAT(shoot(1, 1).se_protected_gain, NeutralWithin(3, kDaylight));
}

TEST_P(HdrWhiteBalance, FollowsALargerWindow)
{
    tuning.stat_config.win_num_x = 64;
    tuning.stat_config.win_num_y = 48;
    start();
    EXPECT_THAT(shoot().se_protected_gain, NeutralWithin(3, kDaylight));

    tuning.stat_config.win_num_x = sim::kGridWidth;
    tuning.stat_config.win_num_y = sim::kGridHeight;
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &tuning.stat_config}), AWB_OK);
    camera->reload_tuning();
    look();
    EXPECT_THAT(shoot().se_protected_gain, NeutralWithin(3, kDaylight));
}

INSTANTIATE_TEST_SUITE_P(, HdrWhiteBalance, testing::Values(sim::Generation::kFirst, sim::Generation::kSecond));

} // namespace
} // namespace awb::test
