/*
 * Converts a frame of one block from the ISP's statistics to the algorithm's format and checks its
 * colour, light and over-exposure. The fixture writes the block into the planes of the chosen
 * platform, hands calibration and configuration to the adaptor, asks for the conversion and
 * unpacks the result. Tests steer it by changing the calibration, configuration and input members
 * before a call, and these changes last until the test ends. The final tests call the control
 * entry directly with records that are too long or cut short.
 */
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "hwstat/adaptor.h"
#include "hwstat/block.h"
#include "hwstat/hls_view.h"
#include "support/log_capture.h"
#include "support/printing.h"

namespace awb {
namespace {

using testing::HasSubstr;

// Without rotation X is 256 x log2(B / R): -512 for the warm colour, -256 for the middle one and 0 for the neutral one.
constexpr Rgb kWarm{2000, 1000, 500};
constexpr Rgb kMiddle{1400, 1000, 700};
constexpr Rgb kNeutral{1000, 1000, 1000};

constexpr Rgb times(const Rgb& color, int32_t factor)
{
    return {color.r * factor, color.g * factor, color.b * factor};
}

struct Block {
    Rgb average;
    uint8_t light = AWB_LIGHT_OUTSIDE;
    uint16_t over_exposed = 0;
    // The default copies the average, which has to be declared before it; clipped blocks set the
    // two apart.
    Rgb unsaturated = average; ///< the mean of the pixels that the sums hold
};

struct Converted {
    Rgb color;
    int32_t light;
    int32_t over_exposure = 0;

    bool operator==(const Converted&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Converted& block)
    {
        return out << block.color << " light " << block.light << " nibble " << block.over_exposure;
    }
};

// The light and the over-exposure are packed within the block, so they are read through their
// accessors.
Converted unpack(const awb_blk_stat_t& block)
{
    return {{block.r, block.g, block.b}, block_light(block), block_over_exposure(block)};
}

/// Converts a frame of one block of 256 pixels.
class Conversion : public testing::Test {
protected:
    Conversion()
    {
        hw_adapt_set_info(ctx_, {HW_ADAPT_PLF_V6_S, {test::LogCapture::print, test::LogCapture::print_err}});
        // The three areas join along X, so -512 falls into the first, -256 into the second and 0
        // into the third.
        config_.light_areas[AWB_LIGHT_T] = {.x_max = -384, .x_min = -700, .y_max = 100, .y_min = -100};
        config_.light_areas[AWB_LIGHT_F] = {.x_max = -128, .x_min = -384, .y_max = 100, .y_min = -100};
        config_.light_areas[AWB_LIGHT_D] = {.x_max = 200, .x_min = -128, .y_max = 100, .y_min = -100};
    }

    void calibrate_three_lights()
    {
        in_.sw_3ill = 1;
        cal_.num_3ill = 3;
        cal_.gain_h = {500, 512, 400};
        cal_.gain_m = {525, 512, 400}; // R x 1.05
        cal_.gain_l = {500, 512, 440}; // B x 1.1
        // The masks choose the lights that get the ratio of the high gains to the middle or low
        // ones. Daylight is in neither and stays as it is.
        cal_.mask_hm = 1 << AWB_LIGHT_F;
        cal_.mask_hl = 1 << AWB_LIGHT_T;
    }

    void store(const Block& block, Exposure exposure)
    {
        // The place of the planes depends on platform and exposure, so a test must set the
        // platform before it stores a block.
        const HlsPlanes<void> planes(hls_.get(), in_.parse.platform, exposure);
        const int32_t average[] = {block.average.r, block.average.g, block.average.b};
        const int32_t mean[] = {block.unsaturated.r, block.unsaturated.g, block.unsaturated.b};
        for (int channel = 0; channel < 3; ++channel) {
            planes.average[channel][0] = average[channel];
            // The sums are the mean times this count, so that dividing them gives the mean back
            // exactly.
            planes.count[channel][0] = 40;
            planes.sum[channel][0] = mean[channel] * 40;
        }
        planes.over_exposed[0] = block.over_exposed;
        planes.light[0] = block.light;
    }

    Converted convert(const Block& block)
    {
        store(block, Exposure::kLong);
        hw_adapt_set_data(ctx_, cal_);
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_set_config, input_of(config_));
        in_.hls = hls_.get();
        // Both results are cleared, so a conversion that writes nothing is seen as an empty block
        // and not as the former result.
        le_ = se_ = {};
        hw_adapt_algo_out_t out{kRequestConversion, &le_, &se_};
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_hls_to_algo, input_of(in_), output_of(out));
        return unpack(le_);
    }

    test::LogCapture log_;
    hw_adapt_ctx_t ctx_;
    hw_adapt_config_t config_{
        .rotation = {256, 0}, .luminance_shift = 3, .width = 1, .height = 1, .block_width = 16, .block_height = 16};
    hw_adapt_cal_t cal_{.gain_h = kUnityGain, .gain_m = kUnityGain, .gain_l = kUnityGain};
    hw_adapt_algo_in_t in_{
        .awb_mode = 1,
        .parse = {.hls_result = HlsResult::kSingleExposure, .platform = HW_ADAPT_PLF_V6_S, .hdr_ratio = 100}};
    std::unique_ptr<hls_multi_stat_t> hls_ = std::make_unique<hls_multi_stat_t>();
    awb_blk_stat_t le_{};
    awb_blk_stat_t se_{};
};

TEST_F(Conversion, RebuildsOnlyBlocksAboveTheLinearThreshold)
{
    cal_.linear_en = 1;
    cal_.linear_threshold = 64;
    const Rgb clipped{5000, 4000, 3000};
    // The threshold of 64 itself is not above it, so the average is kept and its red clipped to
    // 4095. The over-exposure is stored in sixteenths: 64 becomes 4, 96 becomes 6, and 999 is held
    // at 15.
    EXPECT_EQ(convert({clipped, AWB_LIGHT_D, 64, kWarm}), (Converted{{4095, 4000, 3000}, AWB_LIGHT_D, 4}));
    // A rebuilt block takes the unsaturated mean and is classified anew from it, here from
    // daylight to tungsten.
    EXPECT_EQ(convert({clipped, AWB_LIGHT_D, 96, kWarm}), (Converted{kWarm, AWB_LIGHT_T, 6}));
    // The upper bits beside the light are ignored, and an invalid block is not rebuilt however
    // over-exposed it is.
    EXPECT_EQ(convert({kNeutral, 0x30 | AWB_LIGHT_INVALID, 999, kWarm}), (Converted{kNeutral, AWB_LIGHT_INVALID, 15}));

    in_.parse.sum_pregain = true;
    // These sums were taken before the gains, so the gains are applied here. With 512 as unity,
    // 2000 is halved and 500 doubled, which makes the warm colour neutral.
    cal_.gain_h = {256, 512, 1024};
    EXPECT_EQ(convert({clipped, AWB_LIGHT_T, 96, kWarm}), (Converted{kNeutral, AWB_LIGHT_D, 6}));
}

TEST_F(Conversion, CompensatesEachLightByItsOwnCalibration)
{
    calibrate_three_lights();
    // Blue 500 x 440 / 400 is 550, and red 1400 x 525 / 500 in the next line is 1470.
    EXPECT_EQ(convert({kWarm, AWB_LIGHT_T}), (Converted{{2000, 1000, 550}, AWB_LIGHT_T}));
    EXPECT_EQ(convert({kMiddle, AWB_LIGHT_F}), (Converted{{1470, 1000, 700}, AWB_LIGHT_F}));
    EXPECT_EQ(convert({kNeutral, AWB_LIGHT_D}), (Converted{kNeutral, AWB_LIGHT_D}));

    in_.awb_mode = 2;
    EXPECT_EQ(convert({kWarm, AWB_LIGHT_T}).color, kWarm);
}

TEST_F(Conversion, CompensatesOnlyRebuiltBlocksOfAnIspThatDoesTheRest)
{
    calibrate_three_lights();
    in_.parse.hw_3ill = true;
    cal_.linear_en = 1;
    // The threshold is 0, so an over-exposure of 0 leaves the block to the ISP while 1 has it
    // rebuilt from the sums and compensated here.
    EXPECT_EQ(convert({kWarm, AWB_LIGHT_T, 0}).color, kWarm);
    EXPECT_EQ(convert({kWarm, AWB_LIGHT_T, 1}).color, (Rgb{2000, 1000, 550}));
}

TEST_F(Conversion, VirtualGammaCompressesHighlightsAndKeepsTheirColour)
{
    cal_.vgamma_en = 1;
    in_.vgamma = {.tp = 2095, .ct = 14'095};
    in_.parse.hdr_mode = 2;
    in_.parse.hdr_ratio = 400;
    for (const bool three_lights : {false, true}) {
        // The calibration gains are all unity, so the path for three lights must give the same
        // colours as the plain one.
        in_.sw_3ill = three_lights;
        cal_.num_3ill = 3;
        // 8000 lies 49.2% of the way from the turning point to the ceiling, so it becomes 2095 + 984.
        const Converted bright = convert({times(kWarm, 4)});
        EXPECT_NEAR(bright.color.r, 3079, 2);
        // The brightest channel is compressed and the others follow in proportion, which keeps the
        // halves and quarters of the colour.
        EXPECT_NEAR(bright.color.g, 3079 / 2.0, 2);
        EXPECT_NEAR(bright.color.b, 3079 / 4.0, 2);
        EXPECT_EQ(bright.light, AWB_LIGHT_T);
        // Its red, 2000, lies below the turning point 2095, so neither the colour nor the light
        // changes.
        EXPECT_EQ(convert({kWarm}), (Converted{kWarm, AWB_LIGHT_OUTSIDE}));
        // Red 16000 is above the ceiling of 14095. The channels are clipped one by one and the
        // proportions are lost.
        EXPECT_EQ(convert({times(kWarm, 8)}).color, (Rgb{4095, 4095, 4000})); // beyond the limit
    }
}

TEST_F(Conversion, GivesTheShortExposureInItsOwnScale)
{
    in_.parse.platform = HW_ADAPT_PLF_V7_S;
    in_.parse.hdr_ratio = 400;
    convert({times(kWarm, 4), AWB_LIGHT_D, 200});
    // The long block divided by the ratio of 4 is the warm colour. It is classified anew, so the
    // stored daylight becomes tungsten, and the over-exposure of 200 is not carried over.
    EXPECT_EQ(unpack(se_), (Converted{kWarm, AWB_LIGHT_T})) << "derived from a single exposure";

    in_.parse.hls_result = HlsResult::kMultiExposure;
    // The factor is the scale in which a platform stores the short exposure: one of the three
    // holds it multiplied by the ratio of 4. The light is the stored one this time, and the
    // over-exposure 32 / 16 is 2.
    for (const auto& [platform, factor] :
         {std::pair{HW_ADAPT_PLF_V7_0, 1}, {HW_ADAPT_PLF_V7_S, 4}, {HW_ADAPT_PLF_V8_0, 1}}) {
        in_.parse.platform = platform;
        store({times(kMiddle, factor), AWB_LIGHT_F, 32}, Exposure::kShort);
        EXPECT_EQ(convert({kWarm, AWB_LIGHT_T}), (Converted{kWarm, AWB_LIGHT_T}));
        EXPECT_EQ(unpack(se_), (Converted{kMiddle, AWB_LIGHT_F, 2})) << platform;
    }
}

TEST_F(Conversion, FullBitStatisticsKeepSixteenBits)
{
    in_.fullbit_en = in_.apply_midtone_gain = in_.divid_hdr = in_.log_switch = 1;
    in_.midtone_gain = 2048;
    in_.parse.hdr_ratio = 400;
    cal_.fullbit_threshold = 128;
    // Red 40000 is halved by the mid-tone gain of 2048 to 20000, well past 12 bits. The light is
    // found anew, and the log counts the move from daylight to tungsten.
    EXPECT_EQ(convert({times(kWarm, 20), AWB_LIGHT_D}), (Converted{times(kWarm, 10), AWB_LIGHT_T}));
    EXPECT_THAT(log_.text(), HasSubstr("T(0->1) WF(0->0) F(0->0) CWF(0->0) D(1->0)"));
    // One above the threshold of 128 makes the block invalid, and its colour stays undivided.
    EXPECT_EQ(convert({times(kWarm, 20), AWB_LIGHT_D, 129}), (Converted{times(kWarm, 20), AWB_LIGHT_INVALID, 8}));

    hw_adapt_hls_info_t info;
    hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_get_hls_info, {}, output_of(info));
    EXPECT_EQ(info.fullbit_scale, 500u);
}

TEST_F(Conversion, FullBitStatisticsCorrectTheCalibrationOfAClippedColour)
{
    calibrate_three_lights();
    in_.parse.hw_3ill = true;
    in_.fullbit_en = 1;
    // The ISP saw white and applied the high gains to what is a tungsten block.
    EXPECT_EQ(convert({times(kWarm, 10), AWB_LIGHT_OUTSIDE}), (Converted{{20'000, 10'000, 5500}, AWB_LIGHT_T}));
    // The ISP already took this block for tungsten, so its own compensation stands.
    EXPECT_EQ(convert({times(kWarm, 10), AWB_LIGHT_T}).color, times(kWarm, 10));
}

TEST_F(Conversion, WritesNoBlockWhenItCannotConvert)
{
    const auto expect_refusal = [&](const char* line) {
        // Clearing the log ties the expected line to this conversion.
        log_.clear();
        EXPECT_EQ(convert({kWarm, AWB_LIGHT_T}), Converted{});
        EXPECT_THAT(log_.text(), HasSubstr(line));
    };
    in_.parse.hls_result = HlsResult::kNone;
    expect_refusal("[hls_to_alg_single_cali] Error, invalid hls result buffer 0");
    config_.width = 129;
    expect_refusal("Error, invalid buffer size");
    config_.width = 1;
    calibrate_three_lights();
    // This platform is refused for the compensation of three lights, which the calibration has
    // just turned on.
    in_.parse.platform = HW_ADAPT_PLF_V7_S;
    expect_refusal("platform(7) not support, Only Valid Before ISP7");
}

TEST_F(Conversion, RefusesARecordThatIsTooLong)
{
    // A single byte too many is enough for a refusal, and the next call is refused because it has
    // no output record.
    EXPECT_EQ(hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_set_config, {&config_, sizeof config_ + 1}), kHwAdaptBadConfig);
    EXPECT_EQ(hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_hls_to_algo, input_of(in_), {}), kHwAdaptBadInput);
    EXPECT_THAT(log_.lines(), testing::Each(HasSubstr("nullptr or size mismatch")));
    EXPECT_EQ(hw_adapt_ctrl(ctx_, 12), kHwAdaptOk);
}

// The library's own callers pass whole records, but the entry takes shorter ones: an address that such a record cuts is
// none, and a conversion without its long-exposure blocks writes nothing.
TEST_F(Conversion, FillsOnlyBlocksWhoseAddressTheOutputRecordHoldsWhole)
{
    const Converted neutral = convert({times(kNeutral, 2), AWB_LIGHT_D});
    // If the whole record gave an empty block, the comparisons below could not tell a written
    // block from an unwritten one.
    ASSERT_NE(neutral, Converted{});
    const hw_adapt_algo_out_t out{kRequestConversion, &le_, nullptr};
    for (uint32_t size = 1; size <= sizeof out; ++size) {
        le_ = {};
        // The buffer has exactly the bytes of the cut record, so a read beyond the given size
        // would leave its memory.
        std::vector<std::byte> cut(size);
        std::memcpy(cut.data(), &out, size);
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_hls_to_algo, input_of(in_), {cut.data(), size});
        const bool whole = size >= offsetof(hw_adapt_algo_out_t, le) + sizeof out.le;
        EXPECT_EQ(unpack(le_), whole ? neutral : Converted{}) << size << " bytes";
    }
}

// Laid over the kept record, an input that cuts the address of the block statistics leaves the kept address.
TEST_F(Conversion, ConvertsTheKeptBlockStatisticsWhenTheInputRecordCutsTheirAddress)
{
    const Converted warm = convert({kWarm, AWB_LIGHT_T});
    // The copy is taken while the planes hold the warm block, before the next conversion
    // overwrites them with the neutral one.
    const auto other = std::make_unique<hls_multi_stat_t>(*hls_);
    const Converted neutral = convert({kNeutral, AWB_LIGHT_D});
    ASSERT_NE(warm, neutral);
    for (uint32_t size = 1; size <= sizeof in_; ++size) {
        // A whole record makes the adaptor keep the address of the copy, so every round first
        // restores the address of the neutral planes.
        ASSERT_EQ(convert({kNeutral, AWB_LIGHT_D}), neutral);
        hw_adapt_algo_in_t record = in_;
        // The records differ in this address alone, so the colour tells which planes were read.
        record.hls = other.get();
        le_ = {};
        hw_adapt_algo_out_t out{kRequestConversion, &le_, nullptr};
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_hls_to_algo, {&record, size}, output_of(out));
        const bool whole = size >= offsetof(hw_adapt_algo_in_t, hls) + sizeof record.hls;
        EXPECT_EQ(unpack(le_), whole ? warm : neutral) << size << " bytes";
    }
}

} // namespace
} // namespace awb
