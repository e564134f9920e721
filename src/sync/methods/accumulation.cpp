/*
 * Adds up the red, green and blue of the sync area's usable blocks, each scaled so that its green
 * equals a chosen weight. Scaling keeps the ratios between a block's channels, so its colour is
 * unchanged and the weight decides how much it counts.
 */
#include "sync/methods/accumulation.h"

#include <algorithm>

#include "runtime/interpolate.h"
#include "runtime/logarithm.h"

namespace awb {
namespace {

constexpr auto awbsync_g_curve = [] {
    constexpr std::array kLevels{0, 1, 16, 17, 32, 64, 128, 256, 512, 1024, 2048, 3072, 4095};
    constexpr std::array kWeights{0, 21, 338, 346, 461, 630, 845, 1176, 1607, 2195, 2998, 3599, 4095};
    std::array<uint16_t, kMax12Bit + 1> curve{};
    for (size_t hi = 1; hi < kLevels.size(); ++hi) {
        for (int32_t level = kLevels[hi - 1]; level <= kLevels[hi]; ++level)
            curve[level] = awb_interp_linear(level, kLevels[hi - 1], kLevels[hi], kWeights[hi - 1], kWeights[hi]);
    }
    return curve;
}();

constexpr uint32_t kEqualWeight = 4096;

} // namespace

BlockTotals adaptor_hls_sync_area_acc(const BlockGrid& grid, const HitTable& hits, LevelBand band, bool equal_weights)
{
    BlockTotals totals;
    for (uint32_t row = 0; row < grid.area_rows(); ++row) {
        for (uint32_t column = 0; column < grid.area_columns(); ++column) {
            if (hits[row][column] != 0)
                continue;
            const auto [r, g, b] = grid.average(row, column);
            if (g < band.y_low || std::max({r, g, b}) >= band.y_high)
                continue;
            // Counted before the test for zero green, which keeps the divisions below valid; such
            // a block raises the count but adds no colour.
            ++totals.count;
            if (g == 0)
                continue;
            const uint32_t weight = equal_weights ? kEqualWeight : awbsync_g_curve[std::min<uint32_t>(g, kMax12Bit)];
            // With a weight of 4096, a block of 200, 100, 50 adds 8192, 4096, 2048.
            totals.r += div_trunc(weight * r, g);
            totals.g += weight;
            totals.b += div_trunc(weight * b, g);
        }
    }
    return totals;
}

} // namespace awb
