// The single-exposure block of ISP 6s and later. The generations differ only in the widths of its fields.
#pragma once

#include <cstdint>

#include "hwstat/parse/frame.h"

namespace awb {

/// A block has three words of average and count, then the three sums, with the light code in or behind those.
inline constexpr size_t kWideBlockWords = 8;
inline constexpr size_t kFirstSumWord = 3;

/// The widths and places of the fields, in bits and words.
struct WideBlockFields {
    int average_bits;
    int count_first_bit; ///< the count fills the rest of the word
    int sum_bits;
    int light_word;
    int light_first_bit;
    int light_bits;
};

/// The bits of the averages and sums, which are wider in an HDR frame.
inline ExposureBits single_exposure_bits(const ParseJob& job, ExposureBits hdr, ExposureBits plain)
{
    return is_hdr_frame(job.in.hdr_ratio, job.in.hdr_mode) ? hdr : plain;
}

/// Averages and sums are limited to the bits that the format's result states.
template <WideBlockFields kFields>
void write_wide_blocks(const ParseJob& job, const AaoFormat& format, void* hls)
{
    const uint32_t pixels = block_pixels_of(job);
    const uint32_t max_average = bit_field(UINT32_MAX, 0, format.result.le_bits.average);
    const uint32_t max_sum = bit_field(UINT32_MAX, 0, format.result.le_bits.sum);
    const size_t stride = job.config.width * kWideBlockWords * sizeof(uint32_t);
    write_exposure(job, hls, Exposure::kLong, stride, [=](const std::byte* row, size_t column) {
        // Word by word: a copy of the whole block would keep the compiler from decoding several at a time.
        const auto word = [=](size_t index) { return record_at<uint32_t>(row, column * kWideBlockWords + index); };
        BlockSample sample;
        for (int channel = 0; channel < 3; ++channel) {
            sample.average[channel] = std::min(bit_field(word(channel), 0, kFields.average_bits), max_average);
            sample.count[channel] = word(channel) >> kFields.count_first_bit;
            sample.sum[channel] = std::min(bit_field(word(kFirstSumWord + channel), 0, kFields.sum_bits), max_sum);
        }
        sample.over_exposed = uncounted_pixels(sample, pixels);
        sample.light = bit_field(word(kFirstSumWord + kFields.light_word), kFields.light_first_bit, kFields.light_bits);
        return sample;
    });
}

} // namespace awb
