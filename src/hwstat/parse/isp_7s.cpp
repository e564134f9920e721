// ISP 7s gives 16-bit levels, and the short exposure in the long one's scale.
#include "hwstat/parse/wide_block.h"

namespace awb {
namespace {

// The light code has a word of its own here, 3 + 3 = 6, behind the three sums. Word 7 is not read.
constexpr WideBlockFields kFields{
    .average_bits = 22, .count_first_bit = 22, .sum_bits = 30, .light_word = 3, .light_first_bit = 28, .light_bits = 4};

// The fields add up to 12 bytes for the long exposure with both sets of flags, 12 for the short
// levels and 8 unused. The total of 32 must stay, because the records are read back to back.
struct TwoExposures {
    uint16_t le_r;
    uint16_t le_over_exposed;
    uint16_t le_g;
    uint16_t se_over_exposed;
    uint16_t le_b;
    uint8_t le_light;
    uint8_t se_light;
    uint32_t se_r; ///< 22 bits
    uint32_t se_g;
    uint32_t se_b;
    uint32_t unused[2];
};

void write_two_exposures(const ParseJob& job, const AaoFormat&, void* hls)
{
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kLong, [](const TwoExposures& block) {
        return sample_of_averages(block.le_r, block.le_g, block.le_b, block.le_over_exposed,
                                  bit_field(block.le_light, 0, 4));
    });
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kShort, [](const TwoExposures& block) {
        // Only the low 22 bits of a short level count, matching the bits reported for that
        // exposure. The long levels fill their 16 bits and need no mask.
        return sample_of_averages(bit_field(block.se_r, 0, 22), bit_field(block.se_g, 0, 22),
                                  bit_field(block.se_b, 0, 22), block.se_over_exposed, bit_field(block.se_light, 0, 4));
    });
}

} // namespace

ParseResult awb_stat_main_v7_s(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    // The HDR average has 22 bits, which equals the deepest header depth, 16 + 6.
    const ExposureBits bits = single_exposure_bits(job, {22, 30}, {16, 22});
    AaoFormat format{.parser = "awb_stat_main_v7_s",
                     .version = "v7s",
                     .platform = HW_ADAPT_PLF_V7_S,
                     .bit_depth = {.plain = 16, .max_headroom = 6, .last_headroom = 8},
                     .result = {.le_bits = bits, .extra_bits = 4, .sum_pregain = true, .hw_3ill = true},
                     .write_blocks = write_wide_blocks<kFields>};
    // Must follow the initialiser, whose single-exposure bits it overwrites. The extra bits and
    // the plain depth of 16 still apply.
    if (job.in.multi_exposure)
        format.use_two_exposures({16, 16}, {22, 22}, write_two_exposures);
    return parse_aao(job, format, out);
}

} // namespace awb
