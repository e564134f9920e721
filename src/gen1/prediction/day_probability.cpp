/*
 * Works out what percentage of a light's measured colour to use, the rest going to the colour
 * expected from the light value. It starts from a tuned curve or the colour sensor, then lowers
 * the figure in a fixed sequence: few blocks, a suspicious sub-window, the pull toward the locus,
 * extra colours and finally the sun assist. Each step takes the result of the one before, so their
 * order changes the outcome. The instance is only read, which means that the block statistics,
 * sub-window sums and locus limits must already be filled in for the frame.
 */
#include "gen1/prediction/day_probability.h"

#include <cstdlib>

#include "assists/color_sensor/color_sensor.h"
#include "assists/sun/sun_assist.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

/// A sub-window spans from its origin to the cool, green corner of its light's area.
awb_box_t bounds_of(const awb_sub_window_t& window, const awb_box_t& area)
{
    return {area.x_max, window.origin.x, window.origin.y, area.y_min};
}

/// From `trust.high` at the origin to `trust.low` as far away as the corner.
int32_t trust_toward_corner(const awb_sub_window_t& window, const awb_box_t& bounds, awb_xy_t point, awb_bounds_t trust)
{
    const auto from_origin = [&](awb_xy_t to) { return awb_isqrt(awb_point_norm2(to - window.origin)); };
    return awb_interp_linear(from_origin(point), 0, from_origin({bounds.x_max, bounds.y_min}), trust.high, trust.low);
}

/// From `trust.low` at the vertex to `trust.high` at every edge, like an upturned pyramid.
int32_t getLutValue2D(const Logger& log, awb_xy_t vertex, const awb_box_t& bounds, awb_xy_t point, awb_bounds_t trust)
{
    // A vertex on or outside an edge would make one of the spans below zero or negative. Strict
    // bounds keep both positive, and a bad vertex leaves the probability as it was.
    if (vertex.x <= bounds.x_min || vertex.x >= bounds.x_max || vertex.y <= bounds.y_min || vertex.y >= bounds.y_max) {
        AWB_LOG(log, "getLutValue2D : Invalid Vertex (%d %d)  & Area LRUD(%d %d %d %d) !!!", vertex.x, vertex.y,
                bounds.x_min, bounds.x_max, bounds.y_max, bounds.y_min);
        return trust.high;
    }
    const awb_xy_t offset{std::abs(point.x - vertex.x), std::abs(point.y - vertex.y)};
    // Each span is measured to the edge on the point's own side of the vertex, because the vertex
    // need not be in the middle.
    const awb_xy_t span{point.x < vertex.x ? vertex.x - bounds.x_min : bounds.x_max - vertex.x,
                        point.y < vertex.y ? vertex.y - bounds.y_min : bounds.y_max - vertex.y};
    // Picks the axis on which the point has come the larger part of the way to its edge, by
    // cross-multiplying instead of dividing. With spans of 100 and 50 and offsets of 40 and 30, 50
    // * 40 is less than 30 * 100, so Y decides, at 30 of 50.
    const auto axis = span.y * offset.x < offset.y * span.x ? &awb_xy_t::y : &awb_xy_t::x;
    return ramp_at(offset.*axis, {0, span.*axis}, trust);
}

// Blends three times: by where the mean of the caught blocks lies, by their share of the light's
// blocks, and by the light value. Each blend starts from the incoming probability, so a window
// that catches little, or a light value at the low end of its range, changes little.
int32_t lower_in_sub_window(const awb_inst_t& inst, int32_t light, const awb_sub_window_t& window,
                            const PointSum& caught, int32_t probability)
{
    if (window.enable == 0 || caught.count < 1)
        return probability;
    const awb_box_t bounds = bounds_of(window, inst.tuning.awbarea.light[light]);
    // The ratio is in 256ths: 128 with a probability of 80 gives a low trust of 40 and a high one
    // of 80.
    const awb_bounds_t trust{(window.ratio * probability) >> 8, probability};
    const int32_t at_mean = window.mode == 0 ? trust_toward_corner(window, bounds, caught.mean(), trust)
                                             : getLutValue2D(inst.log, window.vertex, bounds, caught.mean(), trust);
    // If the place of the mean gives 40 and the probability is 80, catching 5 of 20 blocks lowers
    // it a quarter of the way, to 70.
    const int32_t by_share =
        ramp_at(caught.count, {0, inst.light_stats.lights[light].pb_count}, {probability, awb_clamp(at_mean, 0, 100)});
    return ramp_at(inst.frame.light_value, window.lv, {probability, by_share});
}

/// Unlike P2, the probability is limited only once all have lowered it.
int32_t lower_by_extra_colors(const awb_inst_t& inst, int32_t light, int32_t probability)
{
    return lower_by_extra_color_weights(inst.modules.gen1->extra_colors, &awb1_extra_color_entry_t::daylight_weight,
                                        light, probability, [&](uint8_t index, int32_t, int32_t lowered) {
                                            AWB_LOG(inst.log,
                                                    "[%d] ExtraColor[%d] Mode_DL_Prob DaylightLocusProb[%d]  %d ",
                                                    inst.sensor_index, index, light, lowered);
                                            return lowered;
                                        });
}

} // namespace

int32_t day_probability(const awb_inst_t& inst, int32_t light)
{
    // A supported colour sensor replaces the tuned curve entirely; the two are not blended.
    if (csast_is_supported(inst.sensor_index))
        return get_dl_bldratio(inst.sensor_index, light);
    return lv_curve_at(inst.tuning.dayprob.probability[light], inst.frame.algo_light_value);
}

int32_t calc_light_eqv_prob(const awb_inst_t& inst, int32_t light, int32_t day_prob)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    const Tuning& tuning = inst.tuning;
    const int32_t blocks = inst.light_stats.lights[light].pb_count;
    const int32_t enough = inst.light_stats.thresholds.light[light];

    // With 5 blocks where 20 are enough, a `day_prob` of 80 becomes 20. The comparison also keeps
    // a threshold of zero out of the interpolation.
    int32_t probability = blocks < enough ? awb_interp_linear(blocks, 0, enough, 0, day_prob) : day_prob;
    if (light == AWB_LIGHT_F)
        probability =
            lower_in_sub_window(inst, light, tuning.subwinf.window, gen1.sub_windows.fluorescent, probability);
    if (light == AWB_LIGHT_CWF)
        probability =
            lower_in_sub_window(inst, light, tuning.subwincwf.window, gen1.sub_windows.cool_white, probability);
    // A penalty of 8 and a limit of 20 take off 160 / 16 = 10 points. The result may fall below
    // zero here; the clamp comes after the extra colours.
    probability -= tuning.statlimit.day_prob_penalty[light] * gen1.predictions[light].limit / 16;
    probability = awb_clamp(lower_by_extra_colors(inst, light, probability), 0, 100);
    // The scene adjustment feeds the extra one, and both come after the clamp, so their result is
    // returned as it is.
    probability = sa_adjust_day_prob_scene(inst.sensor_index, light, probability);
    return sa_adjust_day_prob_extra(inst.sensor_index, light, probability);
}

} // namespace awb
