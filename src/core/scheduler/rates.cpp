/*
 * Converts rates into cycles counted in frames, without keeping any state. `normal_cycle` picks
 * the rate control that applies, and its callers pass the result through `limit_cycle`.
 */
#include "core/scheduler/rates.h"

#include <algorithm>

#include "runtime/fixed_point.h"

namespace awb {

float isp_rate(const awb_main_input_t& in)
{
    // Also keeps the division below from an exposure of zero. At a `frame_rate` of 30000, an
    // exposure of 50000 microseconds gives min(30, 20) = 20.
    if (in.exposure_us == 0)
        return 0.0f;
    return std::min(to_fps(in.frame_rate), 1e6f / static_cast<float>(in.exposure_us));
}

int32_t get_awb_proc_cycle_by_exposure(const Logger& log, const awb_main_input_t& in, float target_fps)
{
    const float isp_fps = isp_rate(in);
    // An ISP rate of 0 ends here too, since a positive target exceeds it, so the cycle is at least
    // 1.
    if (target_fps <= 0.0f || target_fps > isp_fps) {
        AWB_LOG(
            log,
            "%s, [Warning] target_algo_fps (%04f) > isp_fps(%04f) or invalid input, force to enable perframe update",
            __func__, target_fps, isp_fps);
        return 1;
    }
    auto cycle = saturate_cast<int32_t>(isp_fps / target_fps);
    // Rounds the truncated quotient up: 30 over 7 starts at 4, but 7 * 4 = 28 falls short of 30,
    // so the cycle becomes 5.
    while (target_fps * static_cast<float>(cycle) < isp_fps)
        ++cycle;
    return cycle;
}

int32_t cycle_at_30_fps(int32_t target_fps)
{
    return awb_div_round(30, std::clamp(target_fps, 1, 30));
}

int32_t limit_cycle(int32_t cycle, const awb_main_input_t& in)
{
    constexpr int32_t kLongestCycle = 1000;
    // The rate is in thousandths, so 30000 / 250 = 120 frames. The inner clamp keeps the upper
    // bound at 1 or more, as `std::clamp` must not get a bound below the lower one.
    const int32_t frames_in_four_seconds = in.frame_rate / 250;
    return std::clamp(cycle, 1, std::clamp(frames_in_four_seconds, 1, kLongestCycle));
}

int32_t normal_cycle(const awb_inst_t& inst, const awb_main_input_t& in)
{
    const awb_misc_Param& misc = inst.tuning.misc;
    if (inst.switches.multi_frame_disable == 1 || in.speed_mode == AWB_SPEED_MODE_ONE_SHOT)
        return 1;
    if (inst.switches.fps_ctrl_disable == 0 && in.dynamic_cycle_enable == 1)
        return static_cast<int32_t>(in.dynamic_cycle);
    // Without the automatic mode both rates are in thousandths and the exposure is ignored: 30000
    // over 10000 gives 3.
    if (misc.conv_ctrl_enable == 1 && misc.conv_ctrl_rate != 0) {
        return misc.conv_ctrl_auto != 0 ? get_awb_proc_cycle_by_exposure(inst.log, in, to_fps(misc.conv_ctrl_rate))
                                        : awb_div_round(in.frame_rate, misc.conv_ctrl_rate);
    }
    if (misc.fps_ctrl_enable == 1 && misc.fps_ctrl_target != 0)
        return cycle_at_30_fps(misc.fps_ctrl_target);
    if (inst.common.algo_rate != 0)
        return get_awb_proc_cycle_by_exposure(inst.log, in, static_cast<float>(inst.common.algo_rate));
    return 1;
}

} // namespace awb
