// ISP 6s and 7.0 share their single-exposure format. ISP 7.0 adds one for two exposures.
#include "hwstat/parse/wide_block.h"

namespace awb {
namespace {

// The light code sits in word 3 + 2 = 5, in the 4 bits above the 28-bit blue sum. The count takes
// the top 10 bits of its word.
constexpr WideBlockFields kFields{
    .average_bits = 18, .count_first_bit = 22, .sum_bits = 28, .light_word = 2, .light_first_bit = 28, .light_bits = 4};

ExposureBits bits_of(const ParseJob& job)
{
    // These bits are also the limits that write_wide_blocks applies: in a plain frame an average
    // of 5000 is stored as 4095, in an HDR frame it stays 5000.
    return single_exposure_bits(job, {18, 28}, {12, 22});
}

/// Every field has 12 bits, but for the 4 of the light code.
struct OneExposure {
    uint16_t r;
    uint16_t over_exposed;
    uint16_t g;
    uint16_t unused;
    uint16_t b;
    uint16_t light;
};

// The unused words bring the record to 12 + 12 + 8 = 32 bytes, the size of a wide block, so the
// default minimum of 64 bytes for two blocks holds for both formats.
struct TwoExposures {
    OneExposure le;
    OneExposure se;
    uint32_t unused[2];
};

BlockSample decode(const OneExposure& exposure)
{
    return sample_of_averages(bit_field(exposure.r, 0, 12), bit_field(exposure.g, 0, 12), bit_field(exposure.b, 0, 12),
                              bit_field(exposure.over_exposed, 0, 12), bit_field(exposure.light, 0, 4));
}

void write_two_exposures(const ParseJob& job, const AaoFormat&, void* hls)
{
    // Each call fills one exposure, so the same records are walked twice.
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kLong, [](const auto& block) { return decode(block.le); });
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kShort, [](const auto& block) { return decode(block.se); });
}

} // namespace

ParseResult awb_stat_main_v6_s(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    // The exposure flag of the input is not looked at, so the job must request a single exposure.
    // hw_3ill stays unset, which leaves that choice to the calibration record.
    const AaoFormat format{.parser = "awb_stat_main_v6_s",
                           .version = "v6s",
                           .platform = HW_ADAPT_PLF_V6_S,
                           .bit_depth = {.max_headroom = 6, .last_headroom = 6},
                           .result = {.le_bits = bits_of(job), .sum_pregain = false},
                           .write_blocks = write_wide_blocks<kFields>};
    return parse_aao(job, format, out);
}

ParseResult awb_stat_main_v7_0(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    AaoFormat format{.parser = "awb_stat_main_v7_0",
                     .version = "v7.0",
                     .platform = HW_ADAPT_PLF_V7_0,
                     .bit_depth = {.max_headroom = 6, .last_headroom = 8},
                     .result = {.le_bits = bits_of(job), .sum_pregain = true, .hw_3ill = true},
                     .write_blocks = write_wide_blocks<kFields>};
    // Replaces the bits and the writer set above but keeps the calibration switches. The job must
    // then carry the multi-exposure request flag.
    if (job.in.multi_exposure)
        format.use_two_exposures({12, 12}, {12, 12}, write_two_exposures);
    return parse_aao(job, format, out);
}

} // namespace awb
