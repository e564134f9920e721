/*
 * Pulls colours that lie too far from the locus in Y back toward it, upward for the lights below
 * it and downward for the others. `locus_distances` works out how far each light may stray, and
 * `pull_back` applies that bound. Depending on the mode, the pull acts on each parent block as it
 * is added up, or once on a light's finished point. The per-block sums must be complete before
 * `limit_light` derives a point from them.
 */
#include "gen1/statistics/locus_limit.h"

#include <cstdlib>

#include "gen1/statistics/block_sample.h"
#include "instance/parent_blocks.h"
#include "instance/state/tuning.h"
#include "runtime/chroma.h"
#include "runtime/light_area.h"

namespace awb {
namespace {

constexpr int32_t kFullStrength = 16;

/// These stray toward green, the other lights toward magenta.
bool lies_below_locus(int32_t light)
{
    return light == AWB_LIGHT_WF || light == AWB_LIGHT_CWF || light == AWB_LIGHT_DF;
}

/// The locus runs level with D65.
int32_t locus_y(const Tuning& tuning)
{
    return tuning.calibrate.xy[AWB_LAMP_D65].y;
}

// A trapezoid over the block's green level. With low 50, ramp 10 and strength 16, level 45 gives
// 8. A ramp of 0 leaves both slopes empty, so nothing is interpolated over a zero width.
int32_t strength_at_level(const awb_statlimit_Param& tuning, int32_t light, int32_t level)
{
    const auto [low, high] = tuning.level[light];
    const int32_t ramp = tuning.level_ramp;
    const int32_t strength = tuning.strength[light];
    if (level >= low - ramp && level < low)
        return awb_interp_linear(level, low - ramp, low, 0, strength);
    if (level >= low && level < high)
        return strength;
    if (level >= high && level < high + ramp)
        return awb_interp_linear(level, high, high + ramp, strength, 0);
    return 0;
}

} // namespace

PerLight<int32_t> locus_distances(const Tuning& tuning, int32_t light_value)
{
    PerLight<int32_t> distances{};
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const awb_box_t& area = tuning.awbarea.light[light];
        const int32_t far_edge = lies_below_locus(light) ? area.y_min : area.y_max;
        const int32_t whole_area = light == AWB_LIGHT_STB ? 0 : std::abs(far_edge - locus_y(tuning));
        distances[light] = ramp_at(light_value, tuning.statlimit.lv, {whole_area, tuning.statlimit.distance[light]});
    }
    return distances;
}

int32_t LocusLimit::pull_back(int32_t light, int32_t y, int32_t strength) const
{
    if (light == AWB_LIGHT_STB)
        return y;
    if (lies_below_locus(light)) {
        // The upper edge of the light's own area caps the bound, so the pull never aims above that
        // area.
        const int32_t bound = std::min(locus_y(tuning_) - distances_[light], tuning_.awbarea.light[light].y_max);
        return y + std::max(bound - y, 0) * strength / kFullStrength;
    }
    const int32_t bound = locus_y(tuning_) + distances_[light];
    // With a bound of 100, y 140 and strength 8, 40 * 8 / 16 = 20 comes off and y becomes 120.
    return y - std::max(y - bound, 0) * strength / kFullStrength;
}

void LocusLimit::acc_statlimit_light_stat(LightStat& stat, int32_t light, int32_t weight, int32_t share,
                                          const awb_pb_stat_t& block) const
{
    Rgb color = color_of(block);
    const int32_t strength = strength_at_level(tuning_.statlimit, light, div_trunc(color.g, block.count));
    // An unmoved block keeps its own colour, which spares it the rounding of a trip through xy and
    // back.
    if (const int32_t y = pull_back(light, block.Yr, strength); y != block.Yr)
        color = awb_xy_to_rgb({block.Xr, y}, color.g, rotation_);
    stat.limited_sum +=
        per_channel(color, [=](int64_t value) { return awb_div_round64(value * share * weight, kFullShare); });
}

void LocusLimit::limit_light(LightStat& stat, int32_t light) const
{
    // In a mode that is neither of the two below, the point passes through unchanged and
    // `limited_sum` is left as it was.
    stat.limited_xy = stat.xy;
    if (tuning_.statlimit.mode == AWB_STATLIMIT_PER_LIGHT) {
        stat.limited_xy.y = pull_back(light, stat.xy.y, tuning_.statlimit.strength[light]);
        stat.limited_sum =
            stat.limited_xy == stat.xy ? stat.sum : awb_xy_to_rgb(stat.limited_xy, stat.sum.g, rotation_);
    } else if (tuning_.statlimit.mode == AWB_STATLIMIT_PER_BLOCK) {
        stat.limited_xy = awb_rgb_to_xy_norm(stat.limited_sum, rotation_);
    }
}

} // namespace awb
