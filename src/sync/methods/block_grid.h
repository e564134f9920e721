// One camera's raw statistics, as far as they show what the other camera sees too.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/sync.h"
#include "runtime/fixed_point.h"

namespace awb {

struct BlockColor {
    uint32_t r;
    uint32_t g;
    uint32_t b;
};

/// Rows and columns count from the upper left corner of the camera's sync area.
class BlockGrid {
public:
    /// The blocks that the statistics of this ISP generation have room for.
    static constexpr uint32_t capacity(uint32_t isp_platform)
    {
        return isp_platform >= HW_ADAPT_PLF_V8_0 ? std::extent_v<decltype(awb_sync_aao_v8_t::over_exposed)>
                                                 : std::extent_v<decltype(awb_sync_aao_t::over_exposed)>;
    }

    /// `aao` holds `num_w` by `num_h` blocks, no more than `capacity`. Whatever `area` has beyond them is cut off.
    BlockGrid(const void* aao, uint32_t isp_platform, uint32_t num_w, uint32_t num_h, const awb_sync_area_t& area)
        : stride_(num_w)
    {
        if (isp_platform >= HW_ADAPT_PLF_V8_0)
            point_into<awb_sync_aao_v8_t>(aao);
        else
            point_into<awb_sync_aao_t>(aao);

        const awb_sync_corner_t first = area.left_upper;
        const awb_sync_corner_t last = area.right_lower;
        if (first.x >= num_w || first.y >= num_h)
            return;
        origin_ = first.y * num_w + first.x;
        columns_ = num_w - first.x;
        rows_ = num_h - first.y;
        if (last.x >= first.x && last.y >= first.y) {
            area_columns_ = std::min(last.x, num_w - 1) - first.x + 1;
            area_rows_ = std::min(last.y, num_h - 1) - first.y + 1;
        }
    }

    /// Up to the edge of the grid.
    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }

    /// Up to the edge of the sync area.
    uint32_t area_columns() const { return area_columns_; }
    uint32_t area_rows() const { return area_rows_; }

    uint32_t over_exposed_pixels(uint32_t row, uint32_t column) const
    {
        return load<uint16_t>(over_exposed_, index(row, column));
    }

    BlockColor average(uint32_t row, uint32_t column) const
    {
        const uint32_t i = index(row, column);
        const auto sum = [&](int plane) { return load<uint32_t>(sums_[plane], i); };
        const auto count = [&](int plane) { return uint32_t{load<uint16_t>(counts_[plane], i)}; };
        const auto [r, g, b] = means_({sum(0), sum(1), sum(2)}, {count(0), count(1), count(2)});
        return {r, g, b};
    }

private:
    template <typename Layout>
    void point_into(const void* aao)
    {
        const auto* bytes = static_cast<const std::byte*>(aao);
        for (size_t plane = 0; plane < 3; ++plane) {
            sums_[plane] = bytes + offsetof(Layout, sum) + plane * sizeof(Layout::sum[0]);
            counts_[plane] = bytes + offsetof(Layout, count) + plane * sizeof(Layout::count[0]);
        }
        over_exposed_ = bytes + offsetof(Layout, over_exposed);
    }

    /// The host's buffer need not be aligned.
    template <typename T>
    static T load(const std::byte* array, size_t i)
    {
        T value;
        std::memcpy(&value, array + i * sizeof value, sizeof value);
        return value;
    }

    uint32_t index(uint32_t row, uint32_t column) const { return origin_ + row * stride_ + column; }

    /// By channel.
    std::array<const std::byte*, 3> sums_{};
    std::array<const std::byte*, 3> counts_{};
    const std::byte* over_exposed_ = nullptr;
    uint32_t stride_;
    uint32_t origin_ = 0;
    uint32_t columns_ = 0;
    uint32_t rows_ = 0;
    uint32_t area_columns_ = 0;
    uint32_t area_rows_ = 0;
    mutable ChannelMeans means_;
};

} // namespace awb
