/*
 * Sums the grid blocks of a region that pass a filter, and measures how much the colours of
 * several regions differ. The filtered statistics share one summing template, which weights each
 * block through a table built at compile time. fstat_get_central_info combines these pieces: it
 * cuts the middle of a window into parts, sums each of them, and passes the results to
 * ratio_spread and dispersion_score.
 */
#include "face/v1/stats/region.h"

#include <algorithm>
#include <array>

namespace awb {
namespace {

// Reached when all regions are missing; fewer cost their share, so 2 of 6 add 40.
constexpr int32_t kMissingRegionPenalty = 120;
constexpr int32_t kCentralParts = 6;
// Darker levels are treated as this one, which limits the weight to 256 / 4 = 64 and keeps level 0
// from being a divisor.
constexpr int32_t kDarkestLuma = 4;

/// Curves over the 8-bit levels 0, 16, ..., 256.
using LevelCurve = std::array<int32_t, 17>;
constexpr LevelCurve kGamma{0, 58, 98, 136, 160, 176, 190, 200, 210, 220, 228, 234, 240, 246, 251, 254, 256};
constexpr LevelCurve kWeightByTone{3, 8, 13, 19, 21, 22, 22, 22, 20, 18, 15, 12, 9, 6, 4, 3, 2};

constexpr int32_t level_curve_at(const LevelCurve& curve, int32_t level)
{
    // Level 256 would give segment 16, whose end point lies past the 17 entries. The last segment
    // already ends at 256, so it serves that level as well.
    const int32_t lo = std::min(level / 16, 15);
    return awb_interp_linear(level, lo * 16, lo * 16 + 16, curve[lo], curve[lo + 1]);
}

// Entries are narrowed to a byte, so the function must stay within 0 to 255. The two tables below
// reach 64 and 22.
template <typename Function>
constexpr FaceWeightTable tabulate(Function weight_at)
{
    FaceWeightTable table{};
    for (int32_t level = 0; level < std::ssize(table); ++level)
        table[level] = static_cast<uint8_t>(weight_at(level));
    return table;
}

// Example: luma 100 gives 2.56, rounded to 3. From luma 171 upwards the weight is 1, so no block
// drops out entirely.
constexpr FaceWeightTable kInverseLuma =
    tabulate([](int32_t luma) { return awb_div_round(256, std::max(luma, kDarkestLuma)); });
// The level passes through the gamma curve first, and the tone weight is read at the result.
// Example: level 64 becomes 160, which has the weight 15.
constexpr FaceWeightTable kMidtoneWeight =
    tabulate([](int32_t level) { return level_curve_at(kWeightByTone, level_curve_at(kGamma, level)); });

template <typename Admit>
face_roi_stat_t sum_region(const FaceBlocks& blocks, const face_win_t& region, Admit admit)
{
    face_roi_stat_t stat;
    for_each_block(region, [&](int32_t x, int32_t y) {
        if (const Rgb color = blocks.at(x, y); admit(color))
            stat.add(color, inverse_luma_weight(color), kInverseLumaBits);
    });
    return stat;
}

/// One of `parts` nearly equal runs that make up `length` blocks from `first`. The longer ones come first.
awb_bounds_t part_of_run(int32_t first, int32_t length, int32_t parts, int32_t part)
{
    // The remainder is spread over the first parts. Example: 8 blocks from 10 in 3 parts start at
    // 10, 13 and 16, and the end of each is one before the next start, so there are no gaps or
    // overlaps.
    const auto start = [&](int32_t index) {
        return first + index * div_trunc(length, parts) + std::min(index, mod_trunc(length, parts));
    };
    return {start(part), start(part + 1) - 1};
}

/// Three parts along the longer side and two along the other; the region whole when it is too small for that.
ShortList<face_win_t, kCentralParts> split_region(const face_win_t& region)
{
    // A square region gets two columns and three rows.
    int32_t columns = width_of(region) > height_of(region) ? 3 : 2;
    int32_t rows = columns == 3 ? 2 : 3;
    // Otherwise some parts would be empty and count as missing colour. A 2 x 2 region, for
    // instance, has too few rows for three and stays whole.
    if (width_of(region) < columns || height_of(region) < rows)
        columns = rows = 1;

    ShortList<face_win_t, kCentralParts> parts;
    for_each_block({0, 0, columns - 1, rows - 1}, [&](int32_t column, int32_t row) {
        const awb_bounds_t across = part_of_run(region.left, width_of(region), columns, column);
        const awb_bounds_t down = part_of_run(region.top, height_of(region), rows, row);
        parts.push_back({across.low, down.low, across.high, down.high});
    });
    return parts;
}

} // namespace

Rgb FaceBlocks::sum(const face_win_t& window) const
{
    Rgb total{};
    for_each_block(window, [&](int32_t x, int32_t y) { total += at(x, y); });
    return total;
}

FaceLumaBound fstat_get_luma_bound(const FaceSettings& settings, int64_t g_sum, int32_t count)
{
    const awb_bounds_t tuned = settings.level_bounds();
    const int64_t factor = settings.common.luma_ratio;
    const auto limited = [&](int64_t level) {
        // Limited while still 64 bits wide, because a large product would change its value in the
        // cast.
        return awb_clamp(static_cast<int32_t>(std::min<int64_t>(level, INT32_MAX)), tuned.low, tuned.high);
    };
    // Example: a G sum of 12000 over 10 blocks with a ratio of 3 gives 400 to 3600, a factor of 3
    // either side of the mean 1200, before the tuned bounds cut it. Dividing once, at the end,
    // avoids rounding the mean first.
    return {
        .red_and_blue = tuned,
        .green = {limited(awb_div_round64(g_sum, count * factor)), limited(awb_div_round64(g_sum * factor, count))}};
}

int32_t inverse_luma_weight(const Rgb& color)
{
    // Division by 3 gives the mean channel and by 16 its 8-bit level. The clamp keeps brighter
    // colours within the table.
    return kInverseLuma[std::clamp(awb_div_round(color.r + color.g + color.b, 3 * 16), 0, 255)];
}

int32_t midtone_weight(int32_t g)
{
    return kMidtoneWeight[std::clamp(g >> 4, 0, 255)];
}

// Both sides must have been summed with the same `bits`, or their `inv` parts would be on
// different scales.
void face_roi_stat_t::add(const face_roi_stat_t& other)
{
    sum += other.sum;
    inv += other.inv;
    count += other.count;
    wt_sum += other.wt_sum;
}

face_roi_stat_t fstat_get_roi_stat(const FaceBlocks& blocks, const face_win_t& region, const FaceLumaBound& bound)
{
    return sum_region(blocks, region, [&](const Rgb& color) { return bound.admits(color); });
}

face_roi_stat_t fstat_get_roi_stat_chroma(const FaceBlocks& blocks, const face_win_t& region,
                                          const FaceLumaBound& bound, const FaceChromaCenter& center)
{
    return sum_region(blocks, region, [&](const Rgb& color) {
        // The order matters: admits() rejects a G of 0, by which distance() would divide.
        return bound.admits(color) && center.distance(color) < center.threshold;
    });
}

face_win_t central_region(const face_win_t& window)
{
    // Each edge moves a quarter of the way towards the opposite one. Example: 8 to 24 becomes 12
    // to 20.
    return {.left = (3 * window.left + window.right) >> 2,
            .top = (3 * window.top + window.bottom) >> 2,
            .right = (3 * window.right + window.left) >> 2,
            .bottom = (3 * window.bottom + window.top) >> 2};
}

int32_t ratio_spread(std::span<const face_roi_stat_t> regions, int32_t valid_num)
{
    // A region without blocks has the ratios 0.
    FaceRatio sum;
    for (const face_roi_stat_t& region : regions)
        sum = {sum.rg + region.ratio().rg, sum.bg + region.ratio().bg};
    const FaceRatio mean{awb_div_round(sum.rg, valid_num), awb_div_round(sum.bg, valid_num)};

    int32_t spread = 0;
    // Left out here because its ratios of 0 would look like a colour far from the mean.
    for (const face_roi_stat_t& region : regions)
        spread += region.count > 0 ? ratio_distance(mean, region.ratio()) : 0;
    return spread;
}

int32_t dispersion_score(int32_t spread, int32_t valid_num, int32_t total)
{
    // Example: a spread of 80 over 4 valid regions of 6 gives 20, plus 40 for the two missing, so
    // 60.
    return awb_div_round(spread, valid_num) + rescaled(total - valid_num, kMissingRegionPenalty, total);
}

face_central_t fstat_get_central_info(const FaceHandleBase& owner, const FaceBlocks& blocks, const face_win_t& window,
                                      const FaceLumaBound& bound)
{
    face_central_t central{};
    ShortList<face_roi_stat_t, kCentralParts> parts;
    int32_t valid_num = 0;
    for (const face_win_t& region : split_region(central_region(window))) {
        const face_roi_stat_t& part = parts.push_back(fstat_get_roi_stat(blocks, region, bound));
        central.total.add(part);
        valid_num += part.count > 0 ? 1 : 0;
    }
    const int32_t spread = ratio_spread({parts.begin(), parts.end()}, valid_num);
    // The total is the number of parts actually made, so a region that was kept whole is not
    // charged for five missing ones.
    central.dist_var = dispersion_score(spread, valid_num, parts.size());
    AWB_LOG(owner.log, "[%d]FaceCen - ROI(VarSum,VCnt,MCnt)=(%d,%d,%d), DistVar=%d \n", owner.sensor_idx, spread,
            valid_num, parts.size(), central.dist_var);
    return central;
}

} // namespace awb
