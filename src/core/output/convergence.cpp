/*
 * Moves the two output gains of the current statistics kind, with and without preference, toward
 * their targets and stores them for the next frame to start from. A one-shot frame goes to the
 * target at once or, in dim light, part of the way; the other speed modes approach it step by step
 * until the distance falls within a threshold. Both paths only compute a Move and set the stable
 * flag, and convergence_speed_ctrl writes the gains back after everything has been logged.
 */
#include "runtime/convergence.h"

#include "core/output/output_steps.h"
#include "runtime/interpolate.h"
#include "runtime/log_buffer.h"

namespace awb {
namespace {

/// Where a frame takes the two output gains of its statistics kind.
struct Move {
    awb_gain_t output;
    awb_gain_t no_pref;
    int32_t distance = 0; ///< that was left to go, as the stable threshold counts it
    // Stays 0 for a one-shot move, which has no speed.
    int32_t speed = 0;
};

const awb_gain_t& current_output(const awb_inst_t& inst)
{
    // Still the previous frame's gain until convergence_speed_ctrl stores the new one, which is
    // why the logs can print it as the previous value.
    return inst.gains.output[inst.frame.stat_kind];
}

/// Applies `step(current, target)` to the gain with its preference and to the one without.
template <typename Step>
Move move_by(const awb_inst_t& inst, Step step)
{
    // The same step runs on both gains, so the one without preference keeps pace with the one that
    // is output.
    const Gains& gains = inst.gains;
    return {step(current_output(inst), gains.target),
            step(gains.output_no_pref[inst.frame.stat_kind], gains.target_no_pref)};
}

void log_one_shot(const awb_inst_t& inst, const Move& move)
{
    const awb_convergency_Param& tuning = inst.tuning.convergency;
    const awb_oneshot_Param& oneshot = inst.tuning.oneshot;
    AWB_LOG(inst.log,
            "[%d][ONESHOT][%d] AWBState:%d AwbStable:%d Diff:%d StableThr:%d PctgStableEn:%d PctgStableThr:%d"
            "SmoothEn:%d ModeChange:%d StrobeFired:%d LV:%d ThrL:%d ThrH:%d "
            "Target:%3d/%3d/%3d Prev:%3d/%3d/%3d Final:%3d/%3d/%3d",
            inst.sensor_index, inst.scheduler.core_state, inst.frame.stat_kind, inst.gains.stable, move.distance,
            tuning.stable_threshold, tuning.relative_enable, tuning.relative_threshold, oneshot.smooth_enable,
            inst.host.mode_changed, inst.frame.strobe_fired, inst.frame.light_value, oneshot.lv_low, oneshot.lv_high,
            AWB_RGB(inst.gains.target), AWB_RGB(current_output(inst)), AWB_RGB(move.output));
}

Move one_shot(awb_inst_t& inst)
{
    constexpr uint32_t kKindsThatSettleAtOnce = 2;
    // Kinds 0 and 1 count as stable after a single move. Any other kind leaves the flag as it was.
    if (inst.frame.stat_kind < kKindsThatSettleAtOnce)
        inst.gains.stable = 1;

    // A single estimate in dim light is noisy, unless there is a good reason for it to differ from the last.
    const awb_oneshot_Param& oneshot = inst.tuning.oneshot;
    // A new mode or a fired strobe is such a reason, and either one sends the gain straight to the
    // target.
    const bool damped = oneshot.smooth_enable != 0 && !inst.host.mode_changed && inst.frame.strobe_fired == 0;
    const Move move = move_by(inst, [&](const awb_gain_t& current, const awb_gain_t& target) {
        // The light value sets the share of the target. With limits of 20 and 60, a light value of
        // 30 goes a quarter of the way, so a channel at 512 with a target of 640 becomes 544.
        return damped ? awb_interp_gain(inst.frame.light_value, oneshot.lv_low, oneshot.lv_high, current, target)
                      : target;
    });
    log_one_shot(inst, move);
    return move;
}

void log_smoothing(const awb_inst_t& inst, const Move& move)
{
    const awb_convergency_Param& tuning = inst.tuning.convergency;
    AWB_LOG(inst.log,
            "[%d][SMOOTH][%d] AwbState:%d AwbStable:%d Diff:%d StableThr:%d PctgStableEn:%d PctgStableThr:%d "
            "Speed:%d RealSpeed:%d SpeedCtrl:%d Target:%3d/%3d/%3d Prev:%3d/%3d/%3d Final:%3d/%3d/%3d",
            inst.sensor_index, inst.scheduler.core_state, inst.frame.stat_kind, inst.gains.stable, move.distance,
            tuning.stable_threshold, tuning.relative_enable, tuning.relative_threshold, inst.gains.speed, move.speed,
            inst.host.speed_ctrl.enable, AWB_RGB(inst.gains.target), AWB_RGB(current_output(inst)),
            AWB_RGB(move.output));
}

Move smooth(awb_inst_t& inst)
{
    const awb_convergency_Param& tuning = inst.tuning.convergency;
    // The stored gains are relative to StatCal. Multiplying both by it first makes the distance
    // that of the full gains.
    const awb_gain_t output = awb_gain_mul(current_output(inst), inst.common.StatCal);
    const awb_gain_t goal = awb_gain_mul(inst.gains.target, inst.common.StatCal);
    // The relative distance may have no value even when it is enabled. The same optional then
    // selects both the distance and the threshold, so a percentage is never compared with the
    // absolute limit.
    const auto relative = tuning.relative_enable != 0 ? awb_gain_diff_pct(output, goal) : std::nullopt;
    const int32_t distance = relative.value_or(gain_distance(output, goal));
    const bool stable = distance <= (relative ? tuning.relative_threshold : tuning.stable_threshold);
    inst.gains.stable = stable;

    const int32_t speed = inst.host.speed_ctrl.enable != 0 ? inst.host.speed_ctrl.speed : inst.gains.speed;
    Move move = move_by(inst, [&](const awb_gain_t& current, const awb_gain_t& target) {
        // Within the threshold the gain takes the target itself, so no small remainder is left
        // over. The distance of the gain with preference decides this for both gains.
        return stable ? target : approach(current, target, speed, tuning.min_step != 0);
    });
    move.distance = distance;
    move.speed = speed;
    log_smoothing(inst, move);
    return move;
}

} // namespace

void convergence_speed_ctrl(awb_inst_t& inst)
{
    const Move move = inst.frame.speed_mode == AWB_SPEED_MODE_ONE_SHOT ? one_shot(inst) : smooth(inst);
    if (inst.switches.alg_log_level == 1) {
        awb_log_buffer_printf(inst.sensor_index,
                              "Stable:%d,Diff:%d,SpeedMode:%d,Speed:%d,Alg:%d,%d,%d,Prv:%d,%d,%d,Final:%d,%d,%d,",
                              inst.gains.stable, move.distance, inst.frame.speed_mode, move.speed,
                              AWB_RGB(inst.gains.target), AWB_RGB(current_output(inst)), AWB_RGB(move.output));
    }
    // Cleared only after the move, because one_shot reads it. A smooth frame uses the request up
    // as well.
    inst.host.mode_changed = false;
    // Stored last: the log above still reads the old output through current_output.
    inst.gains.output[inst.frame.stat_kind] = move.output;
    inst.gains.output_no_pref[inst.frame.stat_kind] = move.no_pref;
}

} // namespace awb
