/*
 * Looks for a sky colour along the four borders of the parent-block grid. `add_to_sky_bands`
 * gathers the blocks first; `detect_sky` then sets the confidence from the fullest band and its
 * contrast with the emptiest. A counter kept in `Sky` from one call to the next fades the
 * confidence into the weight. The bluest band is recorded beside them and doesn't enter the
 * confidence.
 */
#include "gen1/statistics/sky.h"

#include <algorithm>

namespace awb {
namespace {

constexpr int32_t kMaxCounter = 255;
constexpr int32_t kMaxRamp = 180;

/// The last of the bands with the largest `measure`.
int32_t best_band(const Sky& sky, int32_t (*measure)(const SkyBand&))
{
    int32_t best = 0;
    for (int32_t band = 1; band < std::ssize(sky.bands); ++band) {
        if (measure(sky.bands[band]) >= measure(sky.bands[best]))
            best = band;
    }
    return best;
}

/// A colour that fills every border alike is no sky.
int32_t sky_confidence(const awb_sky_Param& tuning, int32_t grid_blocks, int32_t light_value, int32_t most,
                       int32_t least)
{
    const awb_bounds_t area{grid_share(tuning.count.low, grid_blocks), grid_share(tuning.count.high, grid_blocks)};
    const int32_t contrast = grid_share(most - least, grid_blocks);
    // With `area.low` 40, a contrast up to 20 gives no confidence, and from 30 on it no longer
    // lowers the limit.
    if (contrast <= area.low / 2)
        return 0;
    const awb_lv_trapezoid_t activity{awb_clamp(tuning.lv_ramp, 0, kMaxRamp), tuning.lv, tuning.outside_weight,
                                      tuning.inside_weight};
    const int32_t limit = ramp_at(contrast, {area.low / 2, 3 * area.low / 4}, {0, trapezoid_at(activity, light_value)});
    return ramp_at(grid_share(most, grid_blocks), area, {0, limit});
}

} // namespace

void add_to_sky_bands(Sky& sky, const awb_sky_Param& tuning, awb_pb_config_t grid, int32_t x, int32_t y,
                      const BlockSample& sample, int32_t blue_level)
{
    // On a grid 16 wide a side band is 5 wide: x 0 to 4 on the left and 11 to 15 on the right. A
    // corner block counts in two bands, a block in the middle in none.
    const int32_t width = awb_div_round(grid.num_x, 3);
    const int32_t height = awb_div_round(grid.num_y, 3);
    const std::array in_band{x < width, x >= grid.num_x - width, y < height, y >= grid.num_y - height};
    const bool is_sky = window_holds(tuning.window, sample.xy) && within(tuning.level, sample.level);
    for (size_t index = 0; index < in_band.size(); ++index) {
        if (!in_band[index])
            continue;
        SkyBand& band = sky.bands[index];
        if (is_sky)
            band.sky.add(sample.xy);
        ++band.block_count;
        band.blue_sum += blue_level;
    }
}

void detect_sky(Sky& sky, const awb_sky_Param& tuning, int32_t grid_blocks, int32_t light_value, bool at_once)
{
    SkyResult& result = sky.result;
    result.fullest_band = best_band(sky, [](const SkyBand& band) { return band.sky.count; });
    result.bluest_band = best_band(sky, [](const SkyBand& band) { return div_trunc(band.blue_sum, band.block_count); });
    const PointSum& fullest = sky.bands[result.fullest_band].sky;
    // Negating the count turns the search for the largest into one for the smallest. If the bands
    // are equally full, both searches end at the same one and the contrast is 0.
    const PointSum& emptiest = sky.bands[best_band(sky, [](const SkyBand& band) { return -band.sky.count; })].sky;
    result.point = fullest.mean();
    result.confidence = sky_confidence(tuning, grid_blocks, light_value, fullest.count, emptiest.count);

    const int32_t counter_max = awb_clamp(tuning.counter_max, 0, kMaxCounter);
    // Steps first, so that the fade already reflects this call's confidence.
    sky.counter.step(result.confidence > 0, counter_max, at_once);
    result.weight = sky.counter.fade(result.confidence, counter_max);
}

} // namespace awb
