// ISP 6.0 gives sums and counts only, so the averages are computed.
#include "hwstat/parse/frame.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

struct Block {
    uint32_t sum[3];
    // Bit 27 lies between the last count and the light code and is not read.
    uint32_t counts_and_light; ///< 9 bits for each count from bit 0; the light code from bit 28
};

BlockSample decode(const Block& block, uint32_t pixels)
{
    // The averages must start at zero, because the loop that computes them may be skipped.
    BlockSample sample{};
    for (int channel = 0; channel < 3; ++channel) {
        sample.sum[channel] = block.sum[channel];
        sample.count[channel] = bit_field(block.counts_and_light, 9 * channel, 9);
    }
    // One channel without counted pixels leaves all three averages at 0, which also avoids a
    // division by zero. The sums and counts are still passed on, and the uncounted pixels show up
    // as over-exposed.
    if (sample.count[0] != 0 && sample.count[1] != 0 && sample.count[2] != 0) {
        // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives (11 + 2) / 4 =
        // 3, where plain truncation would give 2.
        for (int channel = 0; channel < 3; ++channel)
            sample.average[channel] = div_trunc(sample.sum[channel] + sample.count[channel] / 2, sample.count[channel]);
    }
    sample.over_exposed = uncounted_pixels(sample, pixels);
    sample.light = bit_field(block.counts_and_light, 28, 4);
    return sample;
}

void write_blocks(const ParseJob& job, const AaoFormat&, void* hls)
{
    const uint32_t pixels = block_pixels_of(job);
    write_exposure(job, hls, Exposure::kLong, job.in.stride,
                   [=](const std::byte* row, size_t column) { return decode(record_at<Block>(row, column), pixels); });
}

} // namespace

ParseResult awb_stat_main_v6_0(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    // The size check takes the larger of 24 bytes for each block and the extent of the rows, of
    // which 16 bytes a block are read.
    const AaoFormat format{.parser = "awb_stat_main_v6_0",
                           .version = "v6.0",
                           .platform = HW_ADAPT_PLF_V6_0,
                           .min_bytes_per_two_blocks = 2 * 24,
                           .row_bytes = job.config.width * uint32_t{sizeof(Block)},
                           .fixed_bits = true,
                           .result = {.le_bits = {16, 32}},
                           .write_blocks = write_blocks};
    return parse_aao(job, format, out);
}

} // namespace awb
