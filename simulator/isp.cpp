/*
 * Turns a scene into the statistics bytes of each ISP generation. The encode functions check the
 * scene against the window grid, reduce each block to a Measurement, and let the writer for the
 * generation pack it into its place in the line. The HDR overload packs two measurements into each
 * window, while encode_for_sync fills separate arrays of sums, counts and clipped pixels. All
 * packing goes through Record, which only adds bits, so the memory must start at zero and each
 * field be written once.
 */
#include "simulator/isp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sim {
namespace {

using Channels = std::array<std::uint64_t, 3>;

/// What the hardware accumulates for one window.
struct Measurement {
    // Of the whole window, with clipped pixels taken as full-scale white.
    Channels average;
    Channels sum;               ///< of the pixels that did not clip
    std::uint64_t count;        ///< of those, for each of the four Bayer channels
    std::uint64_t clipped;      ///< pixels of all channels
    std::uint64_t clipped_code; ///< the same, cut down for the formats that have four bits for it
    std::uint64_t light;
};

Channels rounded(const Color& color)
{
    // Halves round up. Whatever is not above 0, NaN included, becomes 0, because converting a
    // negative double to unsigned is undefined.
    const auto round = [](double value) { return static_cast<std::uint64_t>(value > 0 ? value + 0.5 : 0); };
    return {round(color.r), round(color.g), round(color.b)};
}

// A 16x16 window has 64 quads of four pixels. With a quarter of it clipped, count is 48 and
// clipped is 4 * 16 = 64. A channel at 1000 then averages 1000 + 3095 * 0.25, rounded to 1774,
// while its sum is 1000 * 48 = 48000.
Measurement measure(const Block& block, const awb_stat_config_t& config)
{
    const std::uint64_t quads = config.win_size_x * config.win_size_y / 4;
    const std::uint64_t count = std::lround(static_cast<double>(quads) * (1 - block.clipped_share));
    const std::uint64_t clipped = 4 * (quads - count);
    const Color average = mix(block.color, {kFullScale, kFullScale, kFullScale}, block.clipped_share);
    const Channels level = rounded(block.color);
    // The light is judged by the average, white share included, so clipping can change a block's
    // class. An err_shift_bit of 3 turns 64 clipped pixels into the code 64 >> 4 = 4.
    return {
        .average = rounded(average),
        .sum = {level[0] * count, level[1] * count, level[2] * count},
        .count = count,
        .clipped = clipped,
        .clipped_code = clipped >> (config.err_shift_bit + 1),
        .light = static_cast<std::uint64_t>(count == 0 ? AWB_LIGHT_INVALID : classify(average, config)),
    };
}

/// Little-endian bit fields in memory that starts out zero.
class Record {
public:
    explicit Record(std::uint8_t* bytes) : bytes_(bytes) {}

    Record at(int byte) const { return Record(bytes_ + byte); }
    Record word(int index) const { return at(4 * index); }

    /// Sets bits `first` to `last`, saturating.
    void set(int first, int last, std::uint64_t value) const
    {
        // The field must be narrower than 64 bits for this shift. For example, set(4, 15, 5000)
        // caps the value at 4095 and shifts it to 0xFFF0, which adds the bytes 0xF0 and 0xFF.
        const std::uint64_t largest = (std::uint64_t{1} << (last - first + 1)) - 1;
        std::uint8_t* byte = bytes_;
        // Ending once no bits remain keeps the loop from touching bytes beyond the field, and the
        // OR preserves neighbours that share a byte.
        for (std::uint64_t bits = std::min(value, largest) << first; bits != 0; bits >>= 8)
            *byte++ |= static_cast<std::uint8_t>(bits);
    }

private:
    std::uint8_t* bytes_;
};

void write_4_6_packed(Record block, const Measurement& m)
{
    for (int c = 0; c < 3; ++c)
        block.at(2 * c).set(4, 15, m.average[c]);
    block.at(6).set(8, 11, m.light);
    block.at(6).set(12, 15, m.clipped_code);
}

// Byte offset in the line where the low nibbles begin. The four-byte records before it have room
// for 195 windows.
constexpr int kLowBitsStart = 780;

void write_4_6(Record high_bytes, Record low_bits, const Measurement& m)
{
    for (int c = 0; c < 3; ++c) {
        // The high byte is rounded, and the last eight levels would round out of it.
        const std::uint64_t value = std::min<std::uint64_t>(m.average[c], 4087);
        // Rounding makes the low nibble a signed correction: 1000 is stored as 63 and 8, where 8
        // stands for -8, and 63 * 16 - 8 = 1000.
        high_bytes.at(c).set(0, 7, (value + 8) / 16);
        low_bits.set(4 * c, 4 * c + 3, value % 16);
    }
    high_bytes.at(3).set(0, 3, m.light);
    high_bytes.at(3).set(4, 7, m.clipped_code);
}

// Each sum word holds 23 bits of sum below 9 bits of count, so a count above 511 saturates.
void write_5_0(Record averages, Record sums, const Measurement& m)
{
    for (int c = 0; c < 3; ++c) {
        averages.at(2 * c).set(0, 15, m.average[c]);
        sums.word(c).set(0, 22, m.sum[c]);
        sums.word(c).set(23, 31, m.count);
    }
    averages.at(6).set(0, 3, m.light);
}

// No average is stored, only sums and counts. The three counts lie back to back in the last word,
// from bits 0, 9 and 18.
void write_6_0(Record block, const Measurement& m)
{
    for (int c = 0; c < 3; ++c) {
        block.word(c).set(0, 31, m.sum[c]);
        block.word(3).set(9 * c, 9 * c + 8, m.count);
    }
    block.word(3).set(28, 31, m.light);
}

/// From 6s on, three words of average and count are followed by three sums. Only the widths differ.
void write_channels(Record block, const Measurement& m, int average_bits, int count_bits, int sum_bits)
{
    for (int c = 0; c < 3; ++c) {
        block.word(c).set(0, average_bits - 1, m.average[c]);
        // The count is aligned to the top of the word, so the two widths must not add up to more
        // than 32, or the OR would blend them.
        block.word(c).set(32 - count_bits, 31, m.count);
        block.word(3 + c).set(0, sum_bits - 1, m.sum[c]);
    }
}

// Only 5.0 needs `width`: its sums start after all averages of the line, which is byte 1024 for
// 128 windows.
void write_block(Isp isp, Record line, int x, int width, const Measurement& m)
{
    switch (isp) {
    case Isp::k4_6Packed:
        return write_4_6_packed(line.at(8 * x), m);
    case Isp::k4_6:
        return write_4_6(line.at(4 * x), line.at(kLowBitsStart + 2 * x), m);
    case Isp::k5_0:
        return write_5_0(line.at(8 * x), line.at(8 * width + 12 * x), m);
    case Isp::k6_0:
        return write_6_0(line.at(16 * x), m);
    case Isp::k6s:
    case Isp::k7_0:
        write_channels(line.at(32 * x), m, 18, 10, 28);
        // The light takes the four bits above the 28-bit sum of the last channel. The wider sums
        // of 7s and 8.0 leave no such room, so there it moves to word 6.
        return line.at(32 * x).word(5).set(28, 31, m.light);
    case Isp::k7s:
        write_channels(line.at(32 * x), m, 22, 10, 30);
        return line.at(32 * x).word(6).set(28, 31, m.light);
    case Isp::k8_0:
        write_channels(line.at(32 * x), m, 20, 11, 32);
        return line.at(32 * x).at(26).set(0, 7, m.light);
    }
}

void write_7_0_exposure(Record exposure, const Measurement& m)
{
    for (int c = 0; c < 3; ++c)
        exposure.word(c).set(0, 11, m.average[c]);
    exposure.word(0).set(16, 27, m.clipped);
    exposure.word(2).set(16, 19, m.light);
}

// The clipped counts and lights fill the upper halves of the first three words. A short average of
// 500 at a ratio of 400 is stored as (200000 + 50) / 100 = 2000.
void write_7s_exposures(Record block, const Measurement& le, const Measurement& se, std::uint32_t hdr_ratio)
{
    for (int c = 0; c < 3; ++c) {
        block.word(c).set(0, 15, le.average[c]);
        // This generation reports the short exposure on the scale of the long one.
        block.word(3 + c).set(0, 21, (se.average[c] * hdr_ratio + 50) / 100);
    }
    block.at(2).set(0, 15, le.clipped);
    block.at(6).set(0, 15, se.clipped);
    block.at(10).set(0, 3, le.light);
    block.at(11).set(0, 3, se.light);
}

// Averages and flags are passed separately because the block holds the averages of both exposures
// first, at bytes 0 and 12, and their flags at 24 and 28.
void write_8_0_exposure(Record averages, Record flags, const Measurement& m)
{
    averages.word(0).set(0, 15, m.average[0]);
    averages.word(1).set(0, 15, m.average[1]);
    averages.word(2).set(0, 31, m.average[2]);
    flags.set(0, 15, m.clipped);
    flags.at(2).set(0, 7, m.light);
}

void write_hdr_block(Isp isp, Record block, const Measurement& le, const Measurement& se, std::uint32_t hdr_ratio)
{
    switch (isp) {
    case Isp::k7_0:
        write_7_0_exposure(block, le);
        return write_7_0_exposure(block.word(3), se);
    case Isp::k7s:
        return write_7s_exposures(block, le, se, hdr_ratio);
    case Isp::k8_0:
        write_8_0_exposure(block, block.at(24), le);
        return write_8_0_exposure(block.at(12), block.at(28), se);
    default:
        throw std::invalid_argument("this ISP generation has no multi-exposure statistics");
    }
}

/// Lines of the older generations are longer than their white-balance part.
int line_size(Isp isp, int width)
{
    switch (isp) {
    case Isp::k4_6Packed:
        return 8 * width;
    case Isp::k4_6:
        // This is 8.5 bytes a window, rounded up, but no less than the low nibbles need: 128
        // windows take max(1088, 1036), and 100 take max(850, 980).
        return std::max((17 * width + 1) / 2, kLowBitsStart + 2 * width);
    case Isp::k5_0:
        return 23 * width;
    case Isp::k6_0:
        return 24 * width;
    default:
        return 32 * width;
    }
}

void require_grid(const awb_stat_config_t& config, const Scene& scene)
{
    if (scene.width() != config.win_num_x || scene.height() != config.win_num_y)
        throw std::invalid_argument("a scene needs one block for each statistics window");
}

/// Calls `write(line, x, y)` for each window.
template <class Writer>
RawStatistics write_windows(Isp isp, const awb_stat_config_t& config, Writer write)
{
    RawStatistics raw{.line_size = static_cast<std::uint32_t>(line_size(isp, config.win_num_x))};
    // The new bytes are zero, as Record::set requires. The buffer does not grow after this, so the
    // pointers given to `write` stay valid.
    raw.bytes.resize(raw.line_size * config.win_num_y);
    for (int y = 0; y < config.win_num_y; ++y) {
        for (int x = 0; x < config.win_num_x; ++x)
            write(Record(&raw.bytes[y * raw.line_size]), x, y);
    }
    return raw;
}

} // namespace

// Only ratios of channels enter, so brightness cancels out, and all channels must be above zero.
// With cos 256 and sin 0, the colour {500, 1000, 1000} has u = 1 and v = -1 and lands on (256,
// -256).
awb_xy_t chromaticity(const Color& color, awb_rotation_t rotation)
{
    const double u = std::log2(color.b / color.r);
    const double v = std::log2(color.b * color.r / (color.g * color.g));
    return {static_cast<std::int32_t>(std::lround(u * rotation.cos + v * rotation.sin)),
            static_cast<std::int32_t>(std::lround(v * rotation.cos - u * rotation.sin))};
}

int classify(const Color& color, const awb_stat_config_t& config)
{
    // Keeps zero and negative channels away from the logarithms.
    if (color.r < 1 || color.g < 1 || color.b < 1)
        return AWB_LIGHT_INVALID;
    const auto [x, y] = chromaticity(color, config.rotation);
    const awb_light_bounds_t& area = config.light_bounds;
    for (int light = 0; light < AWB_LIGHT_NUM; ++light) {
        // The upper bounds are exclusive, so a point on an edge that two areas share belongs to
        // one of them. Where areas overlap, the lowest index wins.
        if (x >= area.x_min[light] && x < area.x_max[light] && y >= area.y_min[light] && y < area.y_max[light])
            return light;
    }
    return AWB_LIGHT_OUTSIDE;
}

RawStatistics encode(Isp isp, const awb_stat_config_t& config, const Scene& scene)
{
    require_grid(config, scene);
    return write_windows(isp, config, [&](Record line, int x, int y) {
        write_block(isp, line, x, scene.width(), measure(scene.at(x, y), config));
    });
}

RawStatistics encode(Isp isp, const awb_stat_config_t& config, const Scene& long_exposure, const Scene& short_exposure,
                     std::uint32_t hdr_ratio)
{
    require_grid(config, long_exposure);
    require_grid(config, short_exposure);
    return write_windows(isp, config, [&](Record line, int x, int y) {
        write_hdr_block(isp, line.at(32 * x), measure(long_exposure.at(x, y), config),
                        measure(short_exposure.at(x, y), config), hdr_ratio);
    });
}

// Arrays are spaced by the capacity and not by the size of the scene, so their offsets stay fixed.
// On 8.0 the sums take 3 * 4 * 12288 = 147456 bytes, and the counts follow directly.
std::vector<std::uint8_t> encode_for_sync(Isp isp, const awb_stat_config_t& config, const Scene& scene)
{
    require_grid(config, scene);
    const int capacity = isp == Isp::k8_0 ? 128 * 96 : 128 * 128;
    const int sums = isp == Isp::k8_0 ? 0x8A060 : 0x30010;
    const int counts = sums + 3 * 4 * capacity;
    const int clipped = counts + 3 * 2 * capacity;
    // With more blocks, one channel's array would run into the next, and the clipped counts would
    // pass the end of the buffer.
    if (scene.width() * scene.height() > capacity)
        throw std::invalid_argument("the scene has more blocks than this ISP");

    std::vector<std::uint8_t> bytes(clipped + 2 * capacity);
    const Record buffer(bytes.data());
    // Rows follow each other without padding: in a scene 128 wide, i = 130 is the block at x 2, y
    // 1.
    for (int i = 0; i < scene.width() * scene.height(); ++i) {
        const Measurement m = measure(scene.at(i % scene.width(), i / scene.width()), config);
        for (int c = 0; c < 3; ++c) {
            buffer.at(sums).word(c * capacity + i).set(0, 31, m.sum[c]);
            buffer.at(counts + 2 * (c * capacity + i)).set(0, 15, m.count);
        }
        buffer.at(clipped + 2 * i).set(0, 15, m.clipped);
    }
    return bytes;
}

} // namespace sim
