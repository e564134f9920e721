// Moves the gain toward the gains under which the extra colours and the sky look right.
#include "assists/sun/handle.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

/// The tuned target is for the middle of the box; it follows the blocks when they lie elsewhere in it.
awb_gain_t shifted_target(const sa_extra_color_t& color, awb_xy_t mean, awb_rotation_t rotation)
{
    // Both the middle and the mean are converted with the same rotation, so the difference between
    // their gains comes from their places alone.
    const awb_xy_t middle{(color.box.x_max + color.box.x_min) >> 1, (color.box.y_max + color.box.y_min) >> 1};
    const awb_gain_t at_middle = awb_xy_to_gain(middle, rotation);
    const awb_gain_t at_mean = awb_xy_to_gain(mean, rotation);
    const auto shifted = [&](int32_t target, int32_t from, int32_t to) {
        // The target moves by the relative change of the gain from the middle to the mean, scaled
        // by xy_shift in 64ths. With a target of 600, gains of 500 and 550 and a shift of 32, 50 *
        // 600 * 32 >> 6 is 15000, and divided by 500 that adds 30, giving 630. A shift of 0 keeps
        // the tuned target.
        return target + div_trunc((to - from) * target * color.xy_shift >> 6, from);
    };
    return make_gain(shifted(color.target.r, at_middle.r, at_mean.r), AWB_GAIN_UNIT,
                     shifted(color.target.b, at_middle.b, at_mean.b));
}

awb_gain_t sky_target(const sa_sky_def_t& sky, awb_xy_t mean)
{
    // The place of the mean across the box in percent: in a box from -200 to 200, a mean of -100
    // gives 100 * 100 / 400 = 25.
    const int32_t position = div_trunc((mean.x - sky.box.x_min) * 100, sky.box.x_max - sky.box.x_min);
    const auto holds = [&](int32_t i) {
        return position >= sky.targets[i].position && position < sky.targets[i + 1].position;
    };
    // The lower end belongs to a segment and the upper end to the next one, so a position right on
    // a target falls in one segment only. The targets must be sorted by position for this to work.
    const int32_t segment = holds(0) ? 0 : holds(1) ? 1 : 2;
    const sa_sky_target_t& from = sky.targets[segment];
    const sa_sky_target_t& to = sky.targets[segment + 1];
    return make_gain(awb_interp_linear(position, from.position, to.position, from.gain_r, to.gain_r), AWB_GAIN_UNIT,
                     awb_interp_linear(position, from.position, to.position, from.gain_b, to.gain_b));
}

/// A fade-out keeps the last target.
awb_gain_t apply_extra_color(sa_handle_t& handle, int32_t index, const awb_gain_t& in, const awb_gain_t& stat_cal)
{
    const sa_extra_color_t& color = handle.tuning().extra_colors[index];
    ExtraColorResult& result = handle.pass.colors[index];
    // With no weight, the gain passes through and neither the memory nor the reported gains are
    // touched.
    if (color.mode == SA_EXTRA_COLOR_OFF || result.gain_weight == 0)
        return in;
    TargetMemory& memory = handle.history.colors[index].gain;
    // Stored in a fade-out too, as fade_extra_color takes its next step from here.
    memory.weight = result.gain_weight;
    if (!handle.fading()) {
        // In the relative mode the target is a factor on the incoming gain, so it also depends on
        // the colours applied before. In the other modes it is a gain of its own, moved to suit
        // the blocks' mean and divided by stat_cal.
        memory.target = color.mode == SA_EXTRA_COLOR_RELATIVE
                            ? awb_gain_mul(in, color.target)
                            : awb_gain_div_norm(
                                  shifted_target(color, result.evidence.blocks.mean(), handle.fov.rotation), stat_cal);
    }
    const awb_gain_t& target = memory.target;
    // A weight of 100 gives the target itself, and a smaller one a gain between the incoming gain
    // and the target.
    const awb_gain_t out = awb_interp_gain(memory.weight, 0, 100, in, target);
    // These three go into the record that SA_CTRL_GET_EXTRA_INFO returns.
    result.gain_in = in;
    result.target = target;
    result.gain_out = out;
    if (handle.fading()) {
        AWB_LOG(handle.log(),
                "[AWBSA][%d] Extra[%d] GainIn(%d, %d, %d), Target(%d, %d, %d), GainOut(%d, %d, %d), Weight(%d), "
                "TmpWeight(%d) \n",
                handle.frame, index, in.r, in.g, in.b, target.r, target.g, target.b, out.r, out.g, out.b,
                result.gain_weight, memory.weight);
    } else {
        AWB_LOG(handle.log(),
                "[AWBSA][%d] Extra[%d] GainIn(%d, %d, %d), Target(%d, %d, %d), GainOut(%d, %d, %d), Count(%d, %d), "
                "Weight(%d) \n",
                handle.frame, index, in.r, in.g, in.b, target.r, target.g, target.b, out.r, out.g, out.b,
                result.evidence.blocks.count, result.evidence.area_ratio, result.gain_weight);
    }
    return out;
}

awb_gain_t apply_sky(sa_handle_t& handle, const awb_gain_t& in, const awb_gain_t& stat_cal)
{
    const sa_sky_def_t& sky = handle.tuning().sky;
    if (sky.enable == 0 || handle.pass.sky_weight == 0)
        return in;
    TargetMemory& memory = handle.history.sky;
    // Stored before the test for a fade-out, because sa_cal_sky_weight fades on from this value in
    // the next frame.
    memory.weight = handle.pass.sky_weight;
    // In a fade-out the frame may hold no sky blocks to take a mean from, so the last target stays
    // in use while its weight shrinks.
    if (!handle.fading())
        memory.target = awb_gain_div_norm(sky_target(sky, handle.pass.sky.blocks.mean()), stat_cal);
    const awb_gain_t& target = memory.target;
    const awb_gain_t out = awb_interp_gain(memory.weight, 0, 100, in, target);
    if (handle.fading()) {
        AWB_LOG(handle.log(),
                "[AWBSA][%d] Sky GainIn(%d, %d, %d), Target(%d, %d, %d), GainOut(%d, %d, %d), Weight(%d) (fadeout)\n",
                handle.frame, in.r, in.g, in.b, target.r, target.g, target.b, out.r, out.g, out.b, memory.weight);
    } else {
        AWB_LOG(handle.log(),
                "[AWBSA][%d] Sky GainIn(%d, %d, %d), GainTarget(%d, %d, %d), GainOut(%d, %d, %d), Weight(%d) \n",
                handle.frame, in.r, in.g, in.b, target.r, target.g, target.b, out.r, out.g, out.b, memory.weight);
    }
    return out;
}

} // namespace

// The weights must have been worked out for this frame by sa_cal_extra_color_weight and
// sa_cal_sky_weight before this runs.
awb_gain_t sa_apply_gain_target(uint32_t sensor_index, const awb_gain_t& gain, const awb_gain_t& stat_cal)
{
    sa_handle_t* handle = effective_sun_assist(sensor_index);
    if (!handle)
        return gain;
    awb_gain_t result = gain;
    // Each colour works on the gain that the one before left, so the order of the colours in the
    // tuning matters.
    for (int32_t i = 0; i < SA_EXTRA_COLOR_NUM; ++i)
        result = apply_extra_color(*handle, i, result, stat_cal);
    // The sky comes last and moves the gain that the extra colours left. The stages are kept
    // together in the handle, and the result is read back from there.
    handle->trail = {.in = gain, .after_extra_colors = result, .after_sky = apply_sky(*handle, result, stat_cal)};
    return handle->trail.after_sky;
}

} // namespace awb
