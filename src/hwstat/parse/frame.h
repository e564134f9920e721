// What the parsers share: the checks, the header and the walk over the blocks. A format adds how to decode one block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hwstat/bounds.h"
#include "hwstat/hls_view.h"
#include "hwstat/parse/parser.h"

namespace awb {

/// How the header's bit depth grows with the HDR ratio of a single exposure.
struct BitDepthRule {
    uint8_t plain = 12;
    uint8_t max_headroom = 0;  ///< the depth grows by no more than this
    uint8_t last_headroom = 0; ///< a ratio that needs more than this counts as none
};

/// What sets one ISP's raw statistics apart: the checks a parse makes, the header it writes and how it decodes blocks.
struct AaoFormat {
    using Writer = void (*)(const ParseJob& job, const AaoFormat& format, void* hls);

    const char* parser;  ///< the function's name, for the log
    const char* version; ///< likewise
    const char* bypass_version = version;
    const char* kind = "HW";
    uint32_t platform;
    bool multi_exposure = false;
    uint32_t min_bytes_per_two_blocks = 64;
    uint32_t row_bytes = 0; ///< what is read of each row, for a format whose rows lie a stride apart
    BitDepthRule bit_depth;
    bool fixed_bits = false; ///< the bits of the result are known without statistics
    ParseResult result;      ///< the bits and the calibration switches that a parse gives
    Writer write_blocks;

    void use_two_exposures(ExposureBits le_bits, ExposureBits se_bits, Writer writer)
    {
        multi_exposure = true;
        result.le_bits = le_bits;
        result.se_bits = se_bits;
        write_blocks = writer;
    }
};

/// Checks the request and the buffers, writes the header and has the format write the blocks.
ParseResult parse_aao(const ParseJob& job, const AaoFormat& format, hw_adapt_hls_out_t& out);

/// One exposure of one block, by channel (R, G, B).
struct BlockSample {
    uint32_t average[3];
    uint32_t sum[3];
    uint32_t count[3];
    uint32_t over_exposed;
    uint32_t light;
};

/// A block of a format that gives averages only. Its sums are those averages, over a count of one.
constexpr BlockSample sample_of_averages(uint32_t r, uint32_t g, uint32_t b, uint32_t over_exposed, uint32_t light)
{
    return {{r, g, b}, {r, g, b}, {1, 1, 1}, over_exposed, light};
}

/// The pixels of a block that its counts leave out. Two of every four pixels are green, and share one count.
inline uint32_t uncounted_pixels(const BlockSample& sample, uint32_t block_pixels)
{
    const uint32_t counted = sample.count[0] + 2 * sample.count[1] + sample.count[2];
    return std::max(block_pixels, counted) - counted;
}

/// The pixels of one block, limited to 32 bits.
inline uint32_t block_pixels_of(const ParseJob& job)
{
    return static_cast<uint32_t>(std::min<uint64_t>(job.config.block_pixels(), UINT32_MAX));
}

/// The `count` bits of `word` from bit `first` up.
constexpr uint32_t bit_field(uint32_t word, int first, int count)
{
    return static_cast<uint32_t>(word >> first & ((uint64_t{1} << count) - 1));
}

/// The host's buffer need not be aligned.
template <typename Record>
Record record_at(const std::byte* records, size_t index)
{
    Record record;
    std::memcpy(&record, records + index * sizeof record, sizeof record);
    return record;
}

/// `Arrays` is the exposure of one layout. Knowing how they lie, the compiler can decode several blocks at a time.
template <typename Arrays, typename Decode>
void write_row(Arrays& __restrict arrays, size_t first, size_t width, const std::byte* __restrict row, Decode decode)
{
    for (size_t column = 0; column < width; ++column) {
        const BlockSample sample = decode(row, column);
        const size_t block = first + column;
        for (int channel = 0; channel < 3; ++channel) {
            arrays.average[channel][block] = sample.average[channel];
            arrays.sum[channel][block] = sample.sum[channel];
            arrays.count[channel][block] = static_cast<uint16_t>(sample.count[channel]);
        }
        arrays.over_exposed[block] = static_cast<uint16_t>(std::min<uint32_t>(sample.over_exposed, UINT16_MAX));
        arrays.light[block] = static_cast<uint8_t>(sample.light);
    }
}

/// Fills one exposure with `decode(row_start, column)` of every block. Rows lie `stride` bytes apart.
template <typename Decode>
void write_exposure(const ParseJob& job, void* hls, Exposure exposure, size_t stride, Decode decode)
{
    const size_t width = job.config.width;
    with_hls_arrays(hls, job.platform, exposure, [&](auto& arrays) {
        for (size_t row = 0; row < job.config.height; ++row)
            write_row(arrays, row * width, width, static_cast<const std::byte*>(job.in.aao) + row * stride, decode);
    });
}

/// The same with `decode(record)`, for a format of one record to a block, back to back.
template <typename Record, typename Decode>
void write_packed_exposure(const ParseJob& job, void* hls, Exposure exposure, Decode decode)
{
    write_exposure(job, hls, exposure, job.config.width * sizeof(Record),
                   [=](const std::byte* row, size_t column) { return decode(record_at<Record>(row, column)); });
}

} // namespace awb
