// A row of ISP 5.0 holds the averages of all its blocks, then their sums.
#include "hwstat/parse/frame.h"

namespace awb {
namespace {

struct Averages {
    uint16_t channel[3];
    uint16_t light;
};

struct Sums {
    uint32_t channel[3]; ///< a 23-bit sum below a 9-bit count
};

void write_blocks(const ParseJob& job, const AaoFormat&, void* hls)
{
    const uint32_t pixels = block_pixels_of(job);
    // The sums start after the averages of the whole row, not after each block's own: at a width
    // of 120 that is 120 * 8 = 960 bytes in.
    const size_t sums_offset = job.config.width * sizeof(Averages);
    write_exposure(job, hls, Exposure::kLong, job.in.stride, [=](const std::byte* row, size_t column) {
        const auto averages = record_at<Averages>(row, column);
        const auto sums = record_at<Sums>(row + sums_offset, column);
        BlockSample sample;
        for (int channel = 0; channel < 3; ++channel) {
            sample.average[channel] = averages.channel[channel];
            sample.sum[channel] = bit_field(sums.channel[channel], 0, 23);
            // A word of 0x01800005 splits into a count of 3 and a sum of 5.
            sample.count[channel] = bit_field(sums.channel[channel], 23, 9);
        }
        // Needs all three counts, so it follows the loop. With 1024 pixels and counts of 200 each,
        // 200 + 2 * 200 + 200 = 800 are counted and 224 are taken as over-exposed.
        sample.over_exposed = uncounted_pixels(sample, pixels);
        sample.light = bit_field(averages.light, 0, 4);
        return sample;
    });
}

} // namespace

ParseResult awb_stat_main_v5_0(const ParseJob& job, hw_adapt_hls_out_t& out)
{
    // Each block takes 8 bytes of averages and 12 of sums, so row_bytes is 20 times the width. The
    // bits do not depend on the HDR state, hence fixed_bits.
    const AaoFormat format{.parser = "awb_stat_main_v5_0",
                           .version = "v5.0",
                           .platform = HW_ADAPT_PLF_V5_0,
                           .min_bytes_per_two_blocks = 2 * 23,
                           .row_bytes = job.config.width * uint32_t{sizeof(Averages) + sizeof(Sums)},
                           .fixed_bits = true,
                           .result = {.le_bits = {16, 23}},
                           .write_blocks = write_blocks};
    return parse_aao(job, format, out);
}

} // namespace awb
