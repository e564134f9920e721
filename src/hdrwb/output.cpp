// Every frame: the short exposure's gain follows its target and is brought into the form that the ISP takes.
#include "hdrwb/hdrwb.h"
#include "hdrwb/protection.h"
#include "runtime/convergence.h"
#include "runtime/interpolate.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"

namespace awb {
namespace {

/// Makes the short exposure's gains those of the long one.
void hdrwb_hold_gain(hdrwb_handle_t& handle)
{
    // The targets are copied whole, but the outputs only for the current kind of statistics; the
    // other kinds keep their own. When the short exposure gets its own gain again, smoothing sets
    // out from the long exposure's last gain and not from an outdated one.
    const HdrExposureGains& le = handle.settings.le;
    const uint32_t kind = handle.frame.stat_kind;
    handle.se.targets = le.targets;
    handle.se.output[kind] = le.output[kind];
    handle.se.output_no_pref[kind] = le.output_no_pref[kind];
}

// The host's speed goes before the tuned one while its control is enabled. One-shot mode does not
// step by speed, so the 0 serves just the summary line.
int32_t smoothing_speed(const hdrwb_handle_t& handle)
{
    const awb_speed_ctrl_t& control = handle.settings.speed_ctrl;
    if (handle.frame.speed_mode == AWB_SPEED_MODE_ONE_SHOT)
        return 0;
    return control.enable ? control.speed : handle.tuning.hdrconfig.smooth_speed;
}

/// Between the gains as the golden module would take them.
int32_t remaining_distance(const hdrwb_handle_t& handle, const awb_gain_t& current)
{
    // The stored gains are relative to StatCal. Multiplying both by it puts the distance into the
    // scale in which the stable threshold is compared.
    const awb_gain_t& pregain = handle.settings.pregain;
    return gain_distance(awb_gain_mul(current, pregain), awb_gain_mul(handle.se.targets.target, pregain));
}

// Outside one-shot mode a stable gain takes the target at once, since what remains is within the
// threshold; otherwise it moves one step by the smoothing speed. In one-shot mode the light value
// weighs the current gain against the target between lv_low and lv_high, unless smoothing is off,
// the mode has just changed or the strobe fired. Those three cases take the target directly.
awb_gain_t next_gain(const hdrwb_handle_t& handle, const awb_gain_t& current, const awb_gain_t& target)
{
    const HdrSettings& settings = handle.settings;
    if (handle.frame.speed_mode != AWB_SPEED_MODE_ONE_SHOT)
        return handle.stable ? target
                             : approach(current, target, smoothing_speed(handle), settings.convergency.min_step != 0);
    const awb_oneshot_Param& oneshot = settings.oneshot;
    if (oneshot.smooth_enable == 0 || handle.mode_changed || handle.frame.strobe_fired != 0)
        return target;
    return awb_interp_gain(handle.frame.light_value, oneshot.lv_low, oneshot.lv_high, current, target);
}

void log_smoothing(const hdrwb_handle_t& handle, const awb_gain_t& previous, const awb_gain_t& next)
{
    const hdrwb_frame_info_t& frame = handle.frame;
    const HdrSettings& settings = handle.settings;
    const awb_gain_t& target = handle.se.targets.target;
    if (frame.speed_mode == AWB_SPEED_MODE_ONE_SHOT)
        AWB_LOG(handle.test_log(),
                "[%d] [ONESHOT]HDR State %d Scenario %d  SmoothEn %d  ModeChange %d  StrobeFired %d  LV %d  ThrL %d  "
                "ThrH %d Target %3d %3d %3d  Prev %3d %3d %3d  Final %3d %3d %3d",
                handle.sensor_index, handle.stage, frame.stat_kind, settings.oneshot.smooth_enable, handle.mode_changed,
                frame.strobe_fired, frame.light_value, settings.oneshot.lv_low, settings.oneshot.lv_high,
                AWB_RGB(target), AWB_RGB(previous), AWB_RGB(next));
    else
        AWB_LOG(handle.test_log(),
                "[%d] [SMOOTH]HDR State %d Scenario %d  AwbStable %d  Diff %d  StableThr %d  Speed %d Mgr Speed En %d "
                "Target %3d %3d %3d  Prev %3d %3d %3d  Final %3d %3d %3d",
                handle.sensor_index, handle.stage, frame.stat_kind, handle.stable, remaining_distance(handle, previous),
                settings.convergency.stable_threshold, smoothing_speed(handle), settings.speed_ctrl.enable,
                AWB_RGB(target), AWB_RGB(previous), AWB_RGB(next));
    // The summary is written in both speed modes, apart from the test log above.
    if (frame.summary == 1)
        awb_log_buffer_printf(
            handle.sensor_index,
            "HDR Stable:%d,SpeedMode:%d,Speed:%d,Mgr Speed En:%d,Alg:%d,%d,%d,Prv:%d,%d,%d,Final:%d,%d,%d,",
            handle.stable, frame.speed_mode, smoothing_speed(handle), settings.speed_ctrl.enable, AWB_RGB(target),
            AWB_RGB(previous), AWB_RGB(next));
}

// Moves both outputs of the current kind one step towards their targets. Stability is judged once,
// by the gain with preference, and the gain without preference follows the same verdict. In
// one-shot mode the flag keeps its last value.
void hdrwb_smooth_gain(hdrwb_handle_t& handle)
{
    awb_gain_t& output = handle.se.output[handle.frame.stat_kind];
    awb_gain_t& no_pref = handle.se.output_no_pref[handle.frame.stat_kind];
    if (handle.frame.speed_mode != AWB_SPEED_MODE_ONE_SHOT)
        handle.stable = remaining_distance(handle, output) <= handle.settings.convergency.stable_threshold;
    // `output` refers to the stored gain, so the next gain is held apart until the log has printed
    // the previous one.
    const awb_gain_t next = next_gain(handle, output, handle.se.targets.target);
    log_smoothing(handle, output, next);
    output = next;
    no_pref = next_gain(handle, no_pref, handle.se.targets.no_pref);
    // Cleared only after both gains have used it. Cleared earlier, a one-shot mode change would
    // jump for the first gain and interpolate for the second.
    handle.mode_changed = false;
}

struct Reformatted {
    awb_gain_t gain;    ///< for this module
    awb_gain_t no_pref; ///< for the golden one
};

// Both gains pass through StatCal and, for non-Bayer frames, the matrices, in that order. Only the
// first is then multiplied by the raw pregain, normalized to gain_unit and limited by gain_max.
Reformatted hdrwb_reformat_gain(const hdrwb_handle_t& handle)
{
    const HdrOutputFormat& format = handle.settings.format;
    const auto for_golden_module = [&](awb_gain_t gain) {
        if (handle.frame.apply_pregain)
            gain = awb_gain_mul(gain, handle.settings.pregain);
        return handle.frame.non_bayer ? awb_gain_xform_m2(gain, format.matrices) : gain;
    };
    const awb_gain_t gain = for_golden_module(handle.se.output[handle.frame.stat_kind]);
    return {awb_gain_norm_min(awb_gain_mul(gain, format.raw_pregain), format.gain_unit, format.gain_max),
            for_golden_module(handle.se.output_no_pref[handle.frame.stat_kind])};
}

/// The nodes in the levels of a picture that a network merged at a ratio of 16.
HdrNodes hdrwb_apply_ai_shift_ratio(hdrwb_handle_t& handle)
{
    // The ratio is in hundredths and the result in percent: 1600 gives 100 and leaves the nodes
    // alone, while 800 gives 200 and moves a node from 1000 to 2000. An unknown ratio of 0 counts
    // as 100. The result is stored because slope_limit in the protection reads it too.
    const uint32_t hdr_ratio = handle.frame.hdr_ratio;
    handle.ai_shift_ratio = hdr_ratio != 0 ? static_cast<int32_t>(div_trunc(160'000u, hdr_ratio)) : 100;
    const auto shifted = [&](int64_t node) { return static_cast<int32_t>(node * handle.ai_shift_ratio / 100); };
    const HdrNodes nodes{shifted(handle.nodes.start), shifted(handle.nodes.stop)};
    AWB_LOG(handle.log, "[%d][HDR WB] HDR Mode = %d, AI shift ratio = %d, N1 = %d, N2 = %d\n", handle.sensor_index,
            handle.frame.hdr_mode, handle.ai_shift_ratio, nodes.start, nodes.stop);
    return nodes;
}

HdrTransition make_transition(hdrwb_handle_t& handle, const awb_gain_t& le_gain, const awb_gain_t& se_gain)
{
    // No search runs in the shifted mode, so nodes that were kept would be shifted again in every frame.
    const bool shifted = handle.frame.hdr_mode == kHdrModeAiShifted;
    // The shift is worked out while the argument is built, so ai_shift_ratio is already up to date
    // when hdrwb_protect_gain reads it through the handle.
    const HdrTransition transition =
        hdrwb_protect_gain(handle, {le_gain, se_gain, shifted ? hdrwb_apply_ai_shift_ratio(handle) : handle.nodes});
    if (!shifted)
        handle.nodes = transition.nodes;
    // Kept in both modes, so these hold what was really sent even when `nodes` stays unshifted.
    handle.output_nodes = transition.nodes;
    handle.output_slopes = transition.slopes;
    handle.protected_gain = transition.se_gain;
    handle.protection_flags = transition.flags;
    return transition;
}

// Each step needs the one before: the smoothed gain is reformatted, and the protection must see it
// in its final scale, because slopes and their limit depend on that.
hdrwb_se_output_t produce_output(hdrwb_handle_t& handle, const awb_gain_t& le_gain)
{
    hdrwb_smooth_gain(handle);
    const Reformatted gains = hdrwb_reformat_gain(handle);
    const HdrTransition transition = make_transition(handle, le_gain, gains.gain);
    AWB_LOG(
        handle.log,
        "[%d] HDR SE Output %d %d, N1 %d, N2 %d, N3 %d, N4 %d, SE LV %d, weight ctrl en %d, vhdr en %d, se hdr en %d",
        handle.sensor_index, transition.se_gain.r, transition.se_gain.b, transition.nodes.start, transition.nodes.stop,
        transition.slopes.r, transition.slopes.b, handle.se_light_value(), handle.roi_en, handle.vhdr_en,
        handle.se_hdr_en);
    // The golden module gets the gain without preference, which has not been through the
    // protection.
    handle.se_output_gain = gains.no_pref;
    return {.valid = 1,
            .state = handle.tuning.hdrconfig.output_state,
            .le_gain = le_gain,
            .se_gain = transition.se_gain,
            .start_node = transition.nodes.start,
            .stop_node = transition.nodes.stop,
            .slopes = transition.slopes};
}

} // namespace

awb_result_t hdrwb_algo_converge_reformat(awb_inst_t& inst, const awb_gain_t& le_gain, hdrwb_se_output_t& out)
{
    if (!inst.modules.hdrwb)
        return E_LIBAWB_NULL_POINTER;
    hdrwb_handle_t& handle = *inst.modules.hdrwb;
    const TraceSection section(handle.frame.trace, __func__);

    // While the ISP expects a second gain, a frame without one of its own repeats the long exposure's.
    const bool has_own_gain = handle.may_run() && (handle.vhdr_en || handle.se_hdr_en);
    // With the two-exposure method but neither vhdr_en nor se_hdr_en set, the held gain is still
    // sent as valid. When may_run() is false, both flags are false and nothing is sent.
    const bool is_expected =
        handle.may_run() && (handle.hdr_wb_method == kHdrMethodTwoExposures || handle.se_hdr_configured);
    // This must come before produce_output, which smooths and formats whatever the handle then
    // holds.
    if (!has_own_gain)
        hdrwb_hold_gain(handle);
    handle.se_output_valid = has_own_gain || is_expected;
    if (handle.se_output_valid)
        out = produce_output(handle, le_gain);
    else
        handle.se_output_gain = kUnityGain;
    return AWB_OK;
}

} // namespace awb
