// The single-exposure block of ISP 6s and later. The generations differ only in the widths of its fields.
#pragma once

#include <cstdint>

#include "hwstat/parse/frame.h"

namespace awb {

struct WideBlock {
    uint32_t average_and_count[3];
    uint32_t sum_words[5]; ///< the three sums, and the light code in or behind them
};

struct WideBlockFields {
    int average_bits;
    int count_first_bit; ///< the count fills the rest of the word
    int sum_bits;
    int light_word;
    int light_first_bit;
    int light_bits;
};

/// Averages and sums are limited to the bits that the format's result states.
template <WideBlockFields kFields>
void write_wide_blocks(const ParseJob& job, const AaoFormat& format, void* hls)
{
    const uint32_t pixels = block_pixels_of(job);
    const uint32_t max_average = bit_field(UINT32_MAX, 0, format.result.le_bits.average);
    const uint32_t max_sum = bit_field(UINT32_MAX, 0, format.result.le_bits.sum);
    write_packed_exposure<WideBlock>(job, hls, Exposure::kLong, [=](const WideBlock& block) {
        BlockSample sample;
        for (int channel = 0; channel < 3; ++channel) {
            const uint32_t word = block.average_and_count[channel];
            sample.average[channel] = std::min(bit_field(word, 0, kFields.average_bits), max_average);
            sample.count[channel] = word >> kFields.count_first_bit;
            sample.sum[channel] = std::min(bit_field(block.sum_words[channel], 0, kFields.sum_bits), max_sum);
        }
        sample.over_exposed = uncounted_pixels(sample, pixels);
        sample.light = bit_field(block.sum_words[kFields.light_word], kFields.light_first_bit, kFields.light_bits);
        return sample;
    });
}

} // namespace awb
