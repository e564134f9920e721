// Under digital zoom the statistics still cover the whole sensor, so what the picture does not show is faded out.
#include <algorithm>
#include <array>

#include "gen1/input/weight_tables.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kNoZoom = 1000;
constexpr int32_t kZoomLevels = 4;

struct ZoomStep {
    int32_t ratio;
    int32_t visible_radius;
    std::array<int32_t, kZoomLevels> strength; ///< 1000 reaches a weight of 0 just at the corners
};

// clang-format off
constexpr std::array<ZoomStep, 22> kZoomSteps{{
    { 1100, 910, { 150,  500,  900, 1200}},
    { 1200, 834, { 350,  750, 1150, 1700}},
    { 1400, 714, { 550,  950, 1400, 2200}},
    { 1600, 625, { 700, 1200, 1600, 2700}},
    { 1800, 556, { 850, 1350, 2000, 3300}},
    { 2000, 500, {1000, 1500, 2500, 4000}},
    { 2200, 455, {1100, 1600, 2700, 4400}},
    { 2400, 417, {1200, 1700, 2900, 4800}},
    { 2600, 385, {1300, 1800, 3100, 5200}},
    { 2800, 357, {1400, 1900, 3300, 5600}},
    { 3000, 333, {1500, 2000, 3500, 6000}},
    { 3200, 313, {1600, 2200, 3800, 6400}},
    { 3400, 294, {1700, 2400, 4100, 6800}},
    { 3600, 278, {1800, 2600, 4400, 7200}},
    { 3800, 263, {1900, 2800, 4700, 7600}},
    { 4000, 250, {2000, 3000, 5000, 8000}},
    { 5000, 200, {2000, 3000, 5000, 8000}},
    { 6000, 167, {2000, 3000, 5000, 8000}},
    { 7000, 143, {2000, 3000, 5000, 8000}},
    { 8000, 125, {2000, 3000, 5000, 8000}},
    { 9000, 111, {2000, 3000, 5000, 8000}},
    {10000, 100, {2000, 3000, 5000, 8000}},
}};
// clang-format on

struct ZoomFade {
    int32_t visible_radius = kCornerRadius;
    int32_t strength = 0;

    uint16_t weight_at(int32_t radius) const
    {
        const int32_t loss = awb_div_round(kFullBlockWeight * strength * (radius - visible_radius),
                                           (kCornerRadius - visible_radius) * 1000);
        return static_cast<uint16_t>(awb_clamp(kFullBlockWeight - loss, 0, kFullBlockWeight));
    }
};

int32_t zoom_ratio(const awb_zoom_t& zoom)
{
    const auto width = static_cast<int32_t>(zoom.width);
    return width == 0 ? kNoZoom : awb_div_round(kNoZoom * (width + 2 * static_cast<int32_t>(zoom.offset_x)), width);
}

ZoomFade zoom_fade(int32_t ratio, int32_t zoom_level)
{
    if (zoom_level < 1 || ratio <= kZoomSteps.front().ratio || ratio > kZoomSteps.back().ratio)
        return {};
    const auto high = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [ratio](const ZoomStep& step) { return step.ratio >= ratio; });
    const auto low = high - 1;
    const int32_t level = std::min(zoom_level, kZoomLevels) - 1;
    return {awb_interp_linear(ratio, low->ratio, high->ratio, low->visible_radius, high->visible_radius),
            awb_interp_linear(ratio, low->ratio, high->ratio, low->strength[level], high->strength[level])};
}

void combine_weights(WeightTables& tables, const WeightGrid& grid)
{
    int32_t total_wei_sum = 0;
    for_each_parent_block(grid.size, [&](int32_t x, int32_t y) {
        BlockWeight& block = tables.blocks[y][x];
        block.combined = std::min({block.preset, block.zoom, block.roi});
        total_wei_sum += block.combined;
    });
    AWB_LOG(grid.log, "Weight table changed!! (%d, %d, %d), total_wei_sum(%d)\n", tables.preset_changed,
            tables.zoom_changed, tables.roi_changed, total_wei_sum);
    tables.preset_changed = tables.zoom_changed = tables.roi_changed = false;
}

} // namespace

void pb_weight_prepare(WeightTables& tables, const WeightGrid& grid, const awb_zoom_t& zoom, int32_t zoom_level)
{
    const int32_t ratio = zoom_ratio(zoom);
    AWB_LOG(grid.log, "[%d][%s] p_cal_data->dzoom_info.ratio (%d), Ratio(%d) \n", grid.sensor_index,
            "pb_weight_prepare", tables.zoom_ratio, ratio);
    if (ratio != tables.zoom_ratio) {
        const ZoomFade fade = zoom_fade(ratio, zoom_level);
        for_each_parent_block(grid.size, [&](int32_t x, int32_t y) {
            tables.blocks[y][x].zoom = fade.weight_at(tables.blocks[y][x].radius);
        });
        tables.zoom_ratio = ratio;
        tables.zoom_changed = true;
    }
    if (tables.preset_changed || tables.zoom_changed || tables.roi_changed)
        combine_weights(tables, grid);
    else
        AWB_LOG(grid.log, "Weight table not change!! \n");
}

} // namespace awb
