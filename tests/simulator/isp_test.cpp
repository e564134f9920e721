// The encoders and the library's parsers were written apart from the same formats. Here each checks the other.
#include <gmock/gmock.h>

#include "hwstat/adaptor.h"
#include "hwstat/block.h"
#include "simulator/isp.h"
#include "simulator/tuning/tuning.h"
#include "support/log_capture.h"

namespace awb {
namespace {

using sim::Isp;
using testing::FieldsAre;

constexpr int kWidth = 5;
constexpr int kHeight = 3;
/// The sample sensor's greys under tungsten and, four times as bright, under 6500 K, in whole levels.
constexpr sim::Color kTungstenGrey{786, 1000, 393};
constexpr sim::Color kBrightD65Grey{1716, 4000, 3124};

/// The block of a patch of `color` that nothing clipped, under the light of `flag`.
auto IsBlockOf(const sim::Color& color, int flag)
{
    return FieldsAre(color.r, color.g, color.b, flag);
}

class RoundTrip : public testing::TestWithParam<Isp> {
protected:
    RoundTrip()
    {
        config.win_num_x = kWidth;
        config.win_num_y = kHeight;
        hw_adapt_set_info(adaptor, {std::uint32_t(GetParam()), {log.print, log.print_err}});
        hw_adapt_init(0, adaptor);
        hw_adapt_ctrl(adaptor, e_hw_adaptor_ctrl_set_config, input_of(hw_adapt_config_of(config)));
    }

    void parse(const sim::RawStatistics& raw, std::uint32_t hdr_ratio = 100)
    {
        const bool hdr = hdr_ratio != 100;
        const hw_adapt_pars_in_t in{.aao = {.multi_exposure = hdr,
                                            .aao = raw.bytes.data(),
                                            .stride = raw.line_size,
                                            .size = std::uint32_t(raw.bytes.size()),
                                            .hdr_ratio = hdr_ratio,
                                            .hdr_mode = hdr}};
        hw_adapt_algo_out_t out{.le = &le[0][0], .se = &se[0][0]};
        hw_adapt_ctrl(adaptor, e_hw_adaptor_ctrl_aao_to_algo, input_of(in), output_of(out));
        EXPECT_EQ(log.text(), "");
    }

    /// Each corner is unlike the others, which shows a wrong stride.
    static sim::Scene corners()
    {
        return sim::Scene(sim::kFoliage.under_d65, kWidth, kHeight)
            .paint({.x = kWidth - 1, .height = 1}, kTungstenGrey)
            .paint({.y = kHeight - 1, .width = 1}, kBrightD65Grey)
            .paint({.x = kWidth - 1, .y = kHeight - 1}, kTungstenGrey, 0.25);
    }

    test::LogCapture log;
    awb_stat_config_t config = sim::sample_tuning().stat_config;
    hw_adapt_ctx_t adaptor;
    awb_blk_stat_t le[kHeight][kWidth]{};
    awb_blk_stat_t se[kHeight][kWidth]{};
};

using SingleExposure = RoundTrip;
INSTANTIATE_TEST_SUITE_P(, SingleExposure, testing::ValuesIn(sim::kIsps));

TEST_P(SingleExposure, AveragesAndLightCodesArrive)
{
    parse(sim::encode(GetParam(), config, corners()));
    EXPECT_THAT(le[0][0], IsBlockOf(sim::kFoliage.under_d65, AWB_LIGHT_OUTSIDE));
    EXPECT_THAT(le[0][kWidth - 1], IsBlockOf(kTungstenGrey, AWB_LIGHT_T));
    EXPECT_THAT(le[kHeight - 1][0], IsBlockOf(kBrightD65Grey, AWB_LIGHT_D));
    EXPECT_EQ(block_over_exposure(le[kHeight - 1][kWidth - 1]), 4) << "a quarter of the pixels, in sixteenths";
}

TEST_P(SingleExposure, SumsAndCountsLeaveTheClippedPixelsOut)
{
    hw_adapt_set_data(adaptor, {.linear_en = 1, .linear_threshold = -1, .gain_h = {512, 512, 512}});
    parse(sim::encode(GetParam(), config, corners()));
    const bool has_sums = GetParam() >= Isp::k5_0;
    EXPECT_EQ(le[kHeight - 1][kWidth - 1].g, has_sums ? 1000 : (3 * 1000 + 4095 + 2) / 4);
    EXPECT_THAT(le[kHeight - 1][0], IsBlockOf(kBrightD65Grey, AWB_LIGHT_D));
}

using MultiExposure = RoundTrip;
INSTANTIATE_TEST_SUITE_P(, MultiExposure, testing::Values(Isp::k7_0, Isp::k7s, Isp::k8_0));

TEST_P(MultiExposure, AHighlightClipsInTheLongExposureOnly)
{
    const auto scene = sim::Scene(kBrightD65Grey, kWidth, kHeight).paint({.y = kHeight - 1}, kTungstenGrey * 8);
    parse(sim::encode(GetParam(), config, scene.exposed(1), scene.exposed(0.25), 400), 400);

    EXPECT_THAT(le[0][1], IsBlockOf(kBrightD65Grey, AWB_LIGHT_D));
    EXPECT_THAT(se[0][1], IsBlockOf(kBrightD65Grey * 0.25, AWB_LIGHT_D));
    EXPECT_THAT(le[kHeight - 1][1], FieldsAre(4095, 4095, 4095, block_flag(AWB_LIGHT_INVALID, 15)));
    EXPECT_THAT(se[kHeight - 1][1], IsBlockOf(kTungstenGrey * 8 * 0.25, AWB_LIGHT_T));
}

} // namespace
} // namespace awb
