/*
 * Moves a gain from the synchronised one to a target, either by the white point's distance or
 * frame by frame. Both ways return the gain with a flag that says whether the target is reached.
 * Nothing is kept here: the caller hands in the stored or previous gain and remembers the result.
 */
#include "sync/standby/smoothing.h"

#include <cmath>

#include "runtime/convergence.h"
#include "runtime/fixed_point.h"
#include "runtime/gain.h"
#include "runtime/geometry.h"
#include "sync/tags.h"

namespace awb {
namespace {

// Adding half the target before the division rounds to the nearest percent: 530 against 512 gives
// (1800 + 256) / 512 = 4, not 3.
int32_t percent_off(int32_t value, int32_t target)
{
    return div_trunc(std::max(target - value, value - target) * 100 + target / 2, target);
}

bool SmoothConvergence(const Logger& log, const awb_gain_t& gain, const awb_gain_t& target, int32_t stop_ratio)
{
    const int32_t red = percent_off(gain.r, target.r);
    const int32_t blue = percent_off(gain.b, target.b);
    AWB_LOG(log, "[%s][%s] [Smooth] R_Ratio: %d, B_Ratio: %d \n", kStandbyTag, __func__, red, blue);
    // Green is not compared, and a ratio equal to stop_ratio has not arrived yet.
    return red < stop_ratio && blue < stop_ratio;
}

} // namespace

SmoothStep GeometricSmooth(const Logger& log, const awb_gain_t& target, const awb_gain_t& stored, awb_xy_t current,
                           awb_xy_t lock, int32_t radius, bool enable)
{
    AWB_LOG(log, "[%s][%s] (CurrX,CurrY) = (%d,%d) \n", kStandbyTag, __func__, current.x, current.y);
    AWB_LOG(log, "[%s][%s] (LockX,LockY) = (%d,%d) \n", kStandbyTag, __func__, lock.x, lock.y);
    const auto distance = saturate_cast<int32_t>(std::sqrt(static_cast<double>(awb_point_norm2(current - lock))));
    AWB_LOG(log, "[%s][%s] D = %d, R = %d \n", kStandbyTag, __func__, distance, radius);

    // The distance is not negative, so a radius of 0 leaves here as well and the blend below
    // divides by a positive radius.
    if (distance >= radius || !enable) {
        AWB_LOG(log, "[%s][%s] GWS sync: D >= R, FreeRun \n", kStandbyTag, __func__);
        return {target, true};
    }
    AWB_LOG(log, "[%s][%s] GWS sync: D < R, Run GWS \n", kStandbyTag, __func__);
    const auto blend = [=](int32_t to, int32_t from) {
        // With a radius of 100 and a distance of 25, a target of 800 and a stored 400 give (25 *
        // 800 + 75 * 400) / 100 = 500.
        return div_trunc(distance * to + (radius - distance) * from, radius);
    };
    return {per_channel(target, stored, blend), false};
}

SmoothStep TempoarySmooth(const Logger& log, const awb_gain_t& target, awb_gain_t previous,
                          const awbsync_standbysync_Param& tuning, bool smoothing)
{
    AWB_LOG(log, "[%s][%s] [Smooth] Previous Gain:\t R(%d), G(%d), B(%d)\n", kStandbyTag, __func__, AWB_RGB(previous));
    // A green of 0 marks that there is no previous gain; starting at the target avoids a climb
    // from 0.
    if (previous.g == 0) {
        previous = target;
        AWB_LOG(log, "[%s][%s] [Smooth] Previous Gain = 0 set to target gain:\t R(%d), G(%d), B(%d)\n", kStandbyTag,
                __func__, AWB_RGB(previous));
    }

    const awb_gain_t gain = approach(previous, target, tuning.i4SmoothSpeed, true);
    const bool arrived = SmoothConvergence(log, gain, target, tuning.smooth_stop_ratio);
    AWB_LOG(log, "[%s][%s] [Smooth] Smoothflag \t = %d \n", kStandbyTag, __func__, smoothing && !arrived);
    return {gain, arrived};
}

} // namespace awb
