/*
 * Moves the target toward tuned gains for special scene colours, by a weight from 0 to 100
 * percent. Extra colours derive their gain from the current target, a true light point or tuned
 * ratios; the sky interpolates its gain along a tuned curve. Tuned gains in the sensor's own
 * colours are divided by StatCal before they are blended, because the target is relative to it.
 */
#include "gen1/prediction/scene_targets.h"

#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

// Signed values let follow_color form negative differences. Green is dropped here, and make_gain
// later puts AWB_GAIN_UNIT in its place.
awb_rb_factor_t red_and_blue(const awb_gain_t& gain)
{
    return {static_cast<int32_t>(gain.r), static_cast<int32_t>(gain.b)};
}

/// A tuned gain is in the sensor's own colours.
awb_gain_t relative_gain(const awb_inst_t& inst, awb_rb_factor_t tuned)
{
    return awb_gain_div_norm(make_gain(tuned.r, AWB_GAIN_UNIT, tuned.b), inst.common.StatCal);
}

/// Where the entry puts the true light; nothing when its ratios are the gain themselves.
std::optional<awb_xy_t> true_light(const awb1_extra_color_entry_t& entry, const ExtraColorFinding& result)
{
    // A disabled detection has no usable reference, so the caller then treats the ratios as the
    // gain.
    if (!entry.detection.enable)
        return std::nullopt;
    const awb_xy_t reference = entry.detection.reference;
    const auto& [count, sum] = result.detection;
    switch (entry.target.mode) {
    case AWB_COLOR_TARGET_REFERENCE:
        return reference;
    case AWB_COLOR_TARGET_DETECTED:
        // The detected point is the rounded mean of the sum. The test for a zero count keeps the
        // division valid and leaves the reference in charge when nothing was detected.
        return count != 0 ? awb_xy_t{awb_div_round(sum.x, count), awb_div_round(sum.y, count)} : reference;
    case AWB_COLOR_TARGET_FUSED:
        return result.fused.valid ? result.fused.point : reference;
    default:
        return std::nullopt;
    }
}

/// A colour that lies off the centre of its first window says that the light lies off by as much.
awb_rb_factor_t follow_color(const awb1_extra_color_entry_t& entry, const ExtraColorFinding& result,
                             awb_rotation_t rotation, awb_rb_factor_t gain)
{
    const awb_rb_factor_t centre = red_and_blue(awb_xy_to_gain(centre_of(entry.windows[0].box), rotation));
    const awb_rb_factor_t found = red_and_blue(awb_xy_to_gain(result.windows[0].mean(), rotation));
    const auto correct = [&](int32_t awb_rb_factor_t::*channel) {
        // The correction is in 64ths, so 64 passes the relative offset on in full. With a gain of
        // 600, a correction of 64, a centre of 500 and a found value of 550, the shift is 30000,
        // and 30000 / 500 adds 60: ten percent, as in the window.
        const int32_t shift = (gain.*channel * entry.target.correction * (found.*channel - centre.*channel)) >> 6;
        return gain.*channel + div_trunc(shift, centre.*channel);
    };
    return {correct(&awb_rb_factor_t::r), correct(&awb_rb_factor_t::b)};
}

awb_gain_t predefined_gain(const awb_inst_t& inst, const awb1_extra_color_entry_t& entry,
                           const ExtraColorFinding& result)
{
    const awb_rotation_t rotation = inst.rotation();
    const awb_rb_factor_t ratio = red_and_blue(entry.target.ratio);
    // This result is already relative to StatCal, since it scales the current target, and must not
    // pass through relative_gain. A ratio of 512 changes nothing; 640 turns a red of 800 into
    // 1000.
    if (entry.target.mode == AWB_COLOR_TARGET_RELATIVE) {
        const awb_rb_factor_t target = red_and_blue(inst.gains.target);
        return make_gain((target.r * ratio.r) >> 9, AWB_GAIN_UNIT, (target.b * ratio.b) >> 9);
    }
    // The light's point supplies the base gain, the window's offset corrects it, and the ratio
    // scales it last.
    if (const auto light = true_light(entry, result)) {
        const awb_rb_factor_t base = red_and_blue(awb_xy_to_gain(*light, rotation));
        return relative_gain(inst, multiply_factors(follow_color(entry, result, rotation, base), ratio));
    }
    // Without a light point the ratio itself is the base gain and is corrected the same way.
    return relative_gain(inst, follow_color(entry, result, rotation, ratio));
}

awb_rb_factor_t sky_gain(const awb_sky_Param& tuning, int32_t x)
{
    // The position is a percentage of the window's width: with a window from 200 to 600, an x of
    // 300 gives 25. An x outside the window gives a value below 0 or above 100.
    const int32_t position = div_trunc((x - tuning.window.x_min) * 100, tuning.window.x_max - tuning.window.x_min);
    // The last segment also serves a position before the first.
    int32_t segment = 0;
    // A position equal to a point's belongs to the segment that starts there. Stopping at
    // AWB_SKY_POINTS - 2 keeps segment + 1 inside the table.
    while (segment < AWB_SKY_POINTS - 2 &&
           !(position >= tuning.points[segment].position && position < tuning.points[segment + 1].position))
        ++segment;
    const awb_sky_point_t& from = tuning.points[segment];
    const awb_sky_point_t& to = tuning.points[segment + 1];
    return {awb_interp_linear(position, from.position, to.position, from.r, to.r),
            awb_interp_linear(position, from.position, to.position, from.b, to.b)};
}

} // namespace

void apply_extra_color_target(awb_inst_t& inst)
{
    const ExtraColors& colors = inst.modules.gen1->extra_colors;
    // This is a reference into the instance, so predefined_gain reads the target as the previous
    // colour left it.
    awb_gain_t& target = inst.gains.target;
    for (const uint8_t index : colors.active()) {
        const awb1_extra_color_entry_t& entry = colors.table.entries[index];
        const ExtraColorFinding& result = colors.results[index];
        // Colours that are merely watched, or have no weight, leave the target alone.
        if (entry.mode != AWB_EXTRA_COLOR_ON || result.gain_weight == 0)
            continue;
        const awb_gain_t predefined = predefined_gain(inst, entry, result);
        AWB_LOG(inst.log, "[%d] ExtraColor[%d]  Target %d %d %d  Predefine %d %d %d  Count %d  Weight %d ",
                inst.sensor_index, index, AWB_RGB(target), AWB_RGB(predefined), result.windows[0].count,
                result.gain_weight);
        // The weight is a percentage: 25 moves the target a quarter of the way. Two colours with
        // fixed gains and a weight of 50 leave a quarter of the original, a quarter of the first
        // and half of the second.
        target = awb_interp_gain(result.gain_weight, 0, 100, target, predefined);
        AWB_LOG(inst.log, "[%d] ExtraColor[%d] Mode_Gain New Target %d %d %d \n", inst.sensor_index, index,
                AWB_RGB(target));
    }
}

void apply_sky_color_target(awb_inst_t& inst)
{
    const SkyResult& sky = inst.modules.gen1->sky.result;
    // A frame whose fullest and bluest bands differ is skipped whatever its weight.
    if (!sky_enabled(inst.tuning.sky) || sky.weight == 0 || sky.fullest_band != sky.bluest_band)
        return;
    const awb_gain_t before = inst.gains.target;
    // Only the x of the sky point selects the gain. A weight of 100 replaces the target entirely.
    inst.gains.target =
        awb_interp_gain(sky.weight, 0, 100, before, relative_gain(inst, sky_gain(inst.tuning.sky, sky.point.x)));
    AWB_LOG(inst.log, "Sky Color Weighting %d, Gain In %d %d %d, Gain Out %d %d %d ", sky.weight, AWB_RGB(before),
            AWB_RGB(inst.gains.target));
}

} // namespace awb
