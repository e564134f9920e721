// One view of the three layouts of block statistics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "chroma_eq/block_statistics.h"

namespace awb {

constexpr bool has_v8_layout(uint32_t platform)
{
    return platform >= HW_ADAPT_PLF_V8_0;
}

/// The blocks that a buffer of this ISP platform has room for.
constexpr uint32_t hls_max_blocks(uint32_t platform)
{
    return has_v8_layout(platform) ? HLS_V8_MAX_BLOCKS : HLS_MAX_BLOCKS;
}

/// The bytes of a buffer of this ISP platform.
constexpr uint32_t hls_buffer_size(uint32_t platform, bool multi_exposure)
{
    if (!multi_exposure)
        return sizeof(hls_stat_t);
    return has_v8_layout(platform) ? sizeof(hls_v8_stat_t) : sizeof(hls_multi_stat_t);
}

/// The bytes that a buffer needs for the long exposure's averages of `blocks` blocks.
constexpr size_t hls_averages_end(uint32_t platform, size_t blocks)
{
    const size_t start = has_v8_layout(platform) ? offsetof(hls_v8_stat_t, le) : offsetof(hls_stat_t, le);
    return start + (2 * hls_max_blocks(platform) + blocks) * sizeof(uint32_t);
}

enum class Exposure { kLong, kShort };

/// `T`, read-only if `Buffer` is const void.
template <typename Buffer, typename T>
using HlsPointer = std::conditional_t<std::is_const_v<Buffer>, const T*, T*>;

/// Calls `use` with one exposure of the buffer: an hls_exposure_t or an hls_v8_exposure_t.
template <typename Buffer, typename Use>
void with_hls_arrays(Buffer* buffer, uint32_t platform, Exposure exposure, Use use)
{
    // The buffer may be shorter than its layout, so only the one exposure is named.
    const auto in = [&]<typename Layout>(std::type_identity<Layout>) {
        const size_t offset = exposure == Exposure::kLong ? offsetof(Layout, le) : offsetof(Layout, se);
        const auto start = static_cast<HlsPointer<Buffer, std::byte>>(buffer) + offset;
        use(*reinterpret_cast<HlsPointer<Buffer, decltype(Layout::le)>>(start));
    };
    if (has_v8_layout(platform))
        in(std::type_identity<hls_v8_stat_t>{});
    else
        in(std::type_identity<hls_multi_stat_t>{});
}

/// The arrays of one exposure, by channel (R, G, B) and block. `Buffer` is void, or const void for reading only.
template <typename Buffer>
struct HlsPlanes {
    HlsPlanes(Buffer* buffer, uint32_t platform, Exposure exposure = Exposure::kLong)
    {
        with_hls_arrays(buffer, platform, exposure, [this](auto& arrays) {
            for (int channel = 0; channel < 3; ++channel) {
                average[channel] = arrays.average[channel];
                sum[channel] = arrays.sum[channel];
                count[channel] = arrays.count[channel];
            }
            over_exposed = arrays.over_exposed;
            light = arrays.light;
        });
    }

    HlsPointer<Buffer, uint32_t> average[3];
    HlsPointer<Buffer, uint32_t> sum[3];
    HlsPointer<Buffer, uint16_t> count[3];
    HlsPointer<Buffer, uint16_t> over_exposed;
    HlsPointer<Buffer, uint8_t> light;
};

} // namespace awb
