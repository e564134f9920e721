// ISP 4.6 gives 12-bit averages only, either packed by its driver or as the hardware writes them.
#include "hwstat/parse/frame.h"

namespace awb {
namespace {

struct PackedBlock {
    uint16_t r; ///< 12 bits, left-aligned
    uint16_t g;
    uint16_t b;
    uint8_t unused;
    uint8_t flags; ///< the light code, and above it the over-exposure nibble
};

/// A hardware row starts with one of these for each block. Their low nibbles follow at kLowNibblesOffset.
struct HighBytes {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t flags;
};

constexpr uint32_t kLowNibblesOffset = 780;

BlockSample sample_of(uint32_t r, uint32_t g, uint32_t b, uint32_t flags, uint32_t shift)
{
    return sample_of_averages(r, g, b, flags >> 4 << shift, bit_field(flags, 0, 4));
}

void write_packed(const ParseJob& job, const AaoFormat&, void* hls)
{
    const uint32_t shift = over_exposure_shift(job.config);
    write_packed_exposure<PackedBlock>(job, hls, Exposure::kLong, [=](const PackedBlock& block) {
        return sample_of(block.r >> 4, block.g >> 4, block.b >> 4, block.flags, shift);
    });
}

/// The hardware rounds the high byte, so it is one too large when the low nibble is 8 or more.
uint32_t join(uint32_t high_byte, uint32_t low_nibble)
{
    return bit_field((high_byte - (low_nibble >= 8 ? 1 : 0)) << 4 | low_nibble, 0, 12);
}

void write_hardware(const ParseJob& job, const AaoFormat&, void* hls)
{
    const uint32_t shift = over_exposure_shift(job.config);
    write_exposure(job, hls, Exposure::kLong, job.in.stride, [=](const std::byte* row, size_t column) {
        const auto high = record_at<HighBytes>(row, column);
        const auto low = record_at<uint16_t>(row + kLowNibblesOffset, column);
        return sample_of(join(high.r, bit_field(low, 0, 4)), join(high.g, bit_field(low, 4, 4)),
                         join(high.b, bit_field(low, 8, 4)), high.flags, shift);
    });
}

} // namespace

ParseResult awb_stat_main_v4_6(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    AaoFormat format{.parser = "awb_stat_main_v4_6",
                     .version = "v4.6",
                     .platform = HW_ADAPT_PLF_V4_6,
                     .min_bytes_per_two_blocks = 17,
                     .row_bytes = kLowNibblesOffset + job.config.width * uint32_t{sizeof(uint16_t)},
                     .fixed_bits = true,
                     .result = {.le_bits = {12, 12}, .rebuild_every_block = true},
                     .write_blocks = write_hardware};
    if (job.platform == HW_ADAPT_PLF_V4_6_PACKED) {
        format.kind = "packed";
        format.platform = HW_ADAPT_PLF_V4_6_PACKED;
        format.min_bytes_per_two_blocks = 2 * sizeof(PackedBlock);
        format.row_bytes = 0;
        format.write_blocks = write_packed;
    }
    return parse_aao(job, format, out);
}

} // namespace awb
