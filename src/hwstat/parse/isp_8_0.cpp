// ISP 8.0 has larger blocks, and fewer of them.
#include "hwstat/parse/wide_block.h"
#include "runtime/logarithm.h"

namespace awb {
namespace {

// The count has 11 bits, from 21 up, and bit 20 is not read. A sum fills its word, as the light
// code lies in word 3 + 3 = 6, and is then limited to the 31 or 23 bits of the result.
constexpr WideBlockFields kFields{
    .average_bits = 20, .count_first_bit = 21, .sum_bits = 32, .light_word = 3, .light_first_bit = 16, .light_bits = 8};

struct Levels {
    uint16_t r;
    uint16_t unused_r;
    uint16_t g;
    uint16_t unused_g;
    // Blue takes a full 32-bit word, where red and green have 16 bits and a gap.
    uint32_t b;
};

struct Flags {
    uint16_t over_exposed;
    uint8_t light;
    uint8_t unused;
};

struct TwoExposures {
    Levels le;
    Levels se;
    Flags le_flags;
    Flags se_flags;
};

BlockSample decode(const Levels& levels, const Flags& flags)
{
    // Levels are clamped, not masked: masking 5000 to 12 bits would turn a bright block into 904.
    const auto limit = [](uint32_t level) { return std::min<uint32_t>(level, kMax12Bit); };
    // The light code is a whole byte, unlike the 4 bits of the other formats.
    return sample_of_averages(limit(levels.r), limit(levels.g), limit(levels.b), flags.over_exposed, flags.light);
}

void write_two_exposures(const ParseJob& job, const AaoFormat&, void* hls)
{
    // The levels and flags of an exposure lie apart in the record, so each call must pair those of
    // the same exposure.
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kLong,
                                        [](const auto& block) { return decode(block.le, block.le_flags); });
    write_packed_exposure<TwoExposures>(job, hls, Exposure::kShort,
                                        [](const auto& block) { return decode(block.se, block.se_flags); });
}

} // namespace

ParseResult awb_stat_main_v8_0(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    const ExposureBits bits = single_exposure_bits(job, {20, 31}, {16, 23});
    // A headroom of 8 gives the deepest header, 12 + 8 = 20 bits, and a larger one falls back to
    // 12.
    AaoFormat format{.parser = "awb_stat_main_v8_0",
                     .version = "v8_0",
                     .bypass_version = "v8",
                     .platform = HW_ADAPT_PLF_V8_0,
                     .bit_depth = {.max_headroom = 8, .last_headroom = 8},
                     .result = {.le_bits = bits, .sum_pregain = false, .hw_3ill = true},
                     .write_blocks = write_wide_blocks<kFields>};
    if (job.in.multi_exposure)
        format.use_two_exposures({12, 12}, {12, 12}, write_two_exposures);
    return parse_aao(job, format, out);
}

} // namespace awb
