// Handing statistics over, and reading back what became of them.
#include <memory>
#include <numeric>
#include <vector>

#include "instance/slot.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;
using testing::FieldsAre;
using testing::HasSubstr;

// Feeds statistics and their settings to a simulated camera through the control calls and checks
// what the library answers. Several tests follow one path: set the grids, show or post a scene,
// then read back blocks, parent blocks or the gain computed from them. Others call the repacker
// directly on plain arrays or look at values kept in the instance. Each test builds its own camera
// or data, but within a test the order counts, because later steps expect what earlier accepted or
// refused calls left behind.
constexpr int kBlocks = sim::kGridWidth * sim::kGridHeight;

awb_stat_blk_conf_t grids_of(sim::Camera& camera)
{
    return camera.get<awb_stat_blk_conf_t>(AWB_ALGO_CTRL_GET_STAT_BLK_CONF);
}

TEST(Statistics, KeepTheParentGridWithinItsArrays)
{
    sim::Tuning tuning = sim::sample_tuning();
    tuning.stat_config.win_num_x = tuning.stat_config.win_num_y = 100;
    sim::Camera camera(tuning, from_nvram());
    // Parents of 4 by 5 blocks divide the 100 by 100 windows into 100 / 4 = 25 columns and 100 / 5
    // = 20 rows.
    EXPECT_THAT(grids_of(camera), FieldsAre(100, 100, 25, 20, 4, 5));

    awb_stat_config_t too_many = tuning.stat_config;
    too_many.win_num_x = 129;
    EXPECT_NE(camera.set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &too_many}), AWB_OK);
    // 33 parents of 3 blocks cover 99 of the 100 columns, so running past the windows cannot be
    // what gets this refused; the count of 33 itself is too large.
    EXPECT_NE(camera.set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{33, 20, 3, 5}), AWB_OK);
    EXPECT_EQ(camera.get<awb_stat_config_t>(AWB_ALGO_CTRL_GET_STAT_CONF).win_num_x, 100);

    // A short record changes the leading members only.
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PB_CONFIG, int16_t{10}), AWB_OK);
    EXPECT_THAT(grids_of(camera), FieldsAre(100, 100, 10, 20, 4, 5));
}

TEST(Statistics, ComeBackAsBlocksAndParentBlocks)
{
    sim::Camera camera(from_nvram());
    camera.set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{16, 12, 8, 8});
    // The patch starts in the middle of the 128 by 96 grid and reaches its last block, so the
    // first block is lit by D65 and the last by tungsten.
    camera.shoot(grey_card(Light::kD65).paint({.x = 64, .y = 48}, sim::kSampleSensor.grey(Light::kTungsten)));

    std::vector<awb_blk_stat_t> blocks(kBlocks);
    // With one byte too few announced, the request still comes back with the grid's size, but no
    // block is written.
    const auto request =
        camera.get(AWB_ALGO_CTRL_GET_CB_STAT, awb_cb_stat_req_t{blocks.data(), AWB_WORKING_BUF_SIZE - 1});
    EXPECT_THAT(request, FieldsAre(blocks.data(), AWB_WORKING_BUF_SIZE - 1, 128, 96));
    EXPECT_EQ(blocks[0].g, 0);
    blocks.resize(AWB_WORKING_BUF_SIZE / sizeof blocks[0]);
    camera.get(AWB_ALGO_CTRL_GET_CB_STAT, awb_cb_stat_req_t{blocks.data(), AWB_WORKING_BUF_SIZE});
    EXPECT_NEAR(blocks[0].r, sim::kSampleSensor.grey(Light::kD65).r, 16);
    EXPECT_NEAR(blocks[kBlocks - 1].r, sim::kSampleSensor.grey(Light::kTungsten).r, 16);

    std::vector<awb_pb_stat_t> parents(16 * 12);
    int32_t columns = 0, rows = 0;
    camera.get(AWB_ALGO_CTRL_GET_PB_STAT, awb_pb_stat_req_t{parents.data(), &columns, &rows});
    EXPECT_EQ(columns, 16);
    EXPECT_EQ(rows, 12);
    // Parents are 8 blocks wide and high, so row 6 begins at block row 48; column 7 spans blocks
    // 56 to 63 and column 8 spans 64 to 71, one on either side of the patch's edge.
    EXPECT_EQ(parents[6 * 16 + 7].light, AWB_LIGHT_D);
    EXPECT_EQ(parents[6 * 16 + 8].light, AWB_LIGHT_T);
}

TEST(Statistics, AreConvertedOnRequestFromTheLatestPost)
{
    const LogCapture log;
    sim::Setup setup = from_nvram();
    setup.hooks = kCapturingHooks;
    sim::Camera camera(setup);
    // No frame runs between these posts, so they pile up; the tungsten one comes last and is the
    // one the conversion has to use.
    for (const Light light : {Light::kD65, Light::kD50, Light::kShade, Light::kTungsten}) {
        camera.show(grey_card(light));
        camera.post_statistics();
    }
    // Nothing was posted under this number. The call succeeds all the same, and only the log tells
    // that no buffer was found.
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_STAT_INFO, awb_stat_info_t{.magic_number = 9}), AWB_OK);
    EXPECT_THAT(log.text(), HasSubstr("dequeue algo stat buffer fail! Stat_Magic(9)"));

    const auto blocks = std::make_unique<BlockArray>();
    ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_TEST_HLS_CONVERT, awb_stat_info_t{}, *blocks), AWB_OK);
    EXPECT_NEAR(blocks->front().r, sim::kSampleSensor.grey(Light::kTungsten).r, 16);
    EXPECT_THAT(log.text(), testing::Not(HasSubstr("E_LIBAWB_STATISTIC_ERROR")));
    // The first conversion used up the latest post. A second one without a new post reports an
    // error instead of going back to the older lights.
    camera.exchange(AWB_ALGO_CTRL_TEST_HLS_CONVERT, awb_stat_info_t{}, *blocks);
    EXPECT_THAT(log.text(), HasSubstr("E_LIBAWB_STATISTIC_ERROR"));
}

TEST(StatisticsRepacker, DropsThePaddingOfEveryBlock)
{
    constexpr int kPayload = sizeof(awb_stat_ext_block_t::payload);
    std::array<awb_stat_ext_padded_block_t, 6> blocks{};
    // Payload bytes count on from block to block, so the packed output must read 0, 1, 2 and so on
    // across block borders; a padding byte copied along would break the sequence.
    for (size_t i = 0; i < blocks.size(); ++i)
        std::iota(std::begin(blocks[i].block.payload), std::end(blocks[i].block.payload), i * kPayload);
    const awb_stat_ext_source_t source{blocks.data()};

    std::array<awb_stat_ext_block_t, 7> out{};
    // Two negative sizes multiply to a positive 6, yet nothing may be copied. Block 1 is checked
    // because the first payload byte of block 0 is 0 even after a copy.
    EXPECT_EQ(awb_algo_get_stat_ext(&source, 0, -3, -2, out.data()), AWB_OK);
    EXPECT_EQ(out[1].payload[0], 0);
    EXPECT_EQ(awb_algo_get_stat_ext(&source, 0, 3, 2, out.data()), AWB_OK);
    // The output has one block more than the source, and that seventh block must stay zero.
    for (int byte = 0; byte < 7 * kPayload; ++byte)
        ASSERT_EQ(out[byte / kPayload].payload[byte % kPayload], byte < 6 * kPayload ? byte : 0);

    const awb_stat_ext_source_t empty{};
    EXPECT_EQ(awb_algo_get_stat_ext(nullptr, 0, 3, 2, out.data()), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(awb_algo_get_stat_ext(&empty, 0, 3, 2, out.data()), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(awb_algo_get_stat_ext(&source, 0, 3, 2, nullptr), E_LIBAWB_INVALID_PARAM);
}

class HdrStatistics : public OnEachGeneration {};
INSTANTIATE_TEST_SUITE_P(, HdrStatistics, HdrStatistics::values(), HdrStatistics::name);

TEST_P(HdrStatistics, OutgrowBuffersThatWereAllocatedBeforeHdrWasTuned)
{
    const LogCapture log;
    sim::Camera camera({.generation = GetParam(), .isp = sim::Isp::k7s, .hooks = kCapturingHooks});
    sim::Tuning with_hdr = sim::sample_tuning();
    with_hdr.hdrwb.hdrconfig.method2_enable = 1;
    // The camera was built without this HDR setting, so its buffers have to cope with a need that
    // arises only here.
    camera.retune(with_hdr);
    ASSERT_EQ(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_METHOD), 2u);

    camera.set(AWB_ALGO_CTRL_SET_SPEED_CTRL, awb_speed_ctrl_t{.enable = 1, .speed = 100});
    camera.show_hdr(grey_card(Light::kTungsten), 400);
    EXPECT_THAT(camera.film(4).pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kTungsten), 3));
    EXPECT_THAT(log.text(), testing::Not(HasSubstr("buffer size")));
}

/// Block statistics of one colour.
std::unique_ptr<hls_multi_stat_t> block_statistics(const sim::Color& color)
{
    auto hls = std::make_unique<hls_multi_stat_t>();
    hls->header = {.width = sim::kGridWidth, .height = sim::kGridHeight, .bit_depth = 12, .hdr_ratio = 100};
    const double levels[] = {color.r, color.g, color.b};
    for (int channel = 0; channel < 3; ++channel) {
        std::fill_n(hls->le.average[channel], kBlocks, levels[channel]);
        // Sum and count must agree with the average: 64 pixels at an average of 1000 add up to
        // 64000.
        std::fill_n(hls->le.sum[channel], kBlocks, levels[channel] * 64);
        std::fill_n(hls->le.count[channel], kBlocks, 64);
    }
    return hls;
}

TEST(Statistics, InTheHostsOwnBufferOutrankPostedOnes)
{
    sim::Setup setup = from_nvram();
    setup.isp = sim::Isp::k7_0;
    sim::Camera camera(setup);
    const auto hls = block_statistics(sim::kSampleSensor.grey(Light::kTungsten));
    std::vector<std::byte> histogram(AWB_AAHO_MIN_SIZE);
    // Only the announced sizes vary; the memory behind both pointers is always full size and
    // outlives the frames that read it.
    const auto hand_over = [&](uint32_t size, uint32_t histogram_size) {
        return camera.set(AWB_ALGO_CTRL_SET_HLS_BUF,
                          awb_hls_buf_info_t{hls.get(), size, histogram.data(), histogram_size, 100});
    };

    camera.show(grey_card(Light::kD65));
    EXPECT_NE(hand_over(sizeof *hls - 1, AWB_AAHO_MIN_SIZE), AWB_OK);
    EXPECT_NE(hand_over(sizeof *hls, AWB_AAHO_MIN_SIZE - 1), AWB_OK);
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kD65), 3));

    EXPECT_EQ(hand_over(sizeof *hls, AWB_AAHO_MIN_SIZE), AWB_OK);
    // This posts D65 statistics again, so a tungsten gain can come only from the host's buffer.
    camera.post_statistics();
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kTungsten), 3));
}

TEST(Statistics, TakeTheirVirtualGammaFromTheToneMapping)
{
    static constexpr int32_t kBent[] = {0, 250, 500, 600};
    static constexpr int32_t kStraight[] = {0, 250, 500, 750};
    // The turning points fit a whole-number step of ceiling / nodes: 1000 / 4 = 250, and the bent
    // curve leaves the line at node 3, hence 750; 1001 / 4 is also 250, and the straight curve
    // ends at 4 * 250 = 1000; 5000 / 0xFFFFFFFF is 0. Rows build on each other: two refusals keep
    // 300 and 2000, while the one with no nodes is refused but still stores its values.
    const struct {
        awb_ltm_info_t ltm;
        bool accepted;
        uint32_t turning_point;
        uint32_t ceiling;
    } steps[] = {
        {{1, kBent, 4, 1000, 1}, true, 750, 1000},        {{1, kStraight, 4, 1001, 1}, true, 1000, 1001},
        {{0, nullptr, 4, 2000, 300}, true, 300, 2000},    {{0, nullptr, 4, 3000, 0}, false, 300, 2000},
        {{1, nullptr, 4, 3000, 5}, false, 300, 2000},     {{1, nullptr, 0, 4000, 400}, false, 400, 4000},
        {{1, kBent, 0xFFFFFFFF, 5000, 1}, true, 0, 5000},
    };
    sim::Camera camera(from_nvram());
    for (const auto& [ltm, accepted, turning_point, ceiling] : steps) {
        EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_LTM_INFO, ltm) == AWB_OK, accepted) << ltm.clip;
        EXPECT_EQ(awb_get_inst(0)->host.vgamma_tp, turning_point) << ltm.clip;
        EXPECT_EQ(awb_get_inst(0)->host.vgamma_ct, ceiling) << ltm.clip;
    }
}

} // namespace
} // namespace awb::test
