// The arithmetic that several steps of the sync core share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runtime/gain.h"
#include "runtime/interpolate.h"
#include "sync/pair/core_state.h"

namespace awb {

/// Between two entries of a table by light value.
inline constexpr int32_t kLightValueStep = 10;

/// With 512 = 1.0, for the log.
inline Matrix3 to_fixed_point(const FloatMatrix& matrix)
{
    Matrix3 fixed{};
    std::transform(matrix.begin(), matrix.end(), fixed.begin(),
                   [](float value) { return saturate_cast<int32_t>(value * float{AWB_GAIN_UNIT}); });
    return fixed;
}

/// n / d to the nearest, for values that are not negative; 0 when d is 0.
constexpr int32_t div_nearest(int32_t n, int32_t d)
{
    return div_trunc(n + (d >> 1), d);
}

/// Scales the smallest channel to 512, with no upper limit. A gain with a channel of 0 stays as it is.
constexpr awb_gain_t smallest_to_unity(const awb_gain_t& gain)
{
    const uint32_t smallest = std::min<int32_t>(gain.r, std::min<int32_t>(gain.g, gain.b));
    if (smallest == 0)
        return gain;
    return per_channel(gain,
                       [=](uint32_t channel) { return div_trunc(channel * AWB_GAIN_UNIT + smallest / 2, smallest); });
}

/// The value at `x` of a table with an entry every `step` from `x0`.
inline int32_t getLutValue(const awbsync_core_state_t& core, int32_t x,
                           std::span<const int32_t, AWBSYNC_LUT_POINTS> table, int32_t x0, int32_t step)
{
    const int32_t value = awb_interp_uniform_table(x - x0, table, step);
    const Bracket at = awb_bracket_uniform(x - x0, AWBSYNC_LUT_POINTS - 1, step).value_or(Bracket{});
    AWB_LOG(core.log(kLogGains), "[%s][%s] Index L/H: %d/%d, value = %d\n", kSyncCoreTag, __func__, at.lo, at.hi,
            value);
    return value;
}

/// The share of each camera's width and height that is left at the input's zoom ratio.
inline PerRole<float> zoom_fractions(const awb_sync_pair_input_t& input)
{
    const auto fraction = [&](uint32_t own, uint32_t other) {
        const auto whole = static_cast<float>(other * 100);
        return whole == 0 ? 0.0f : std::min(static_cast<float>(input.zoom_ratio * own) / whole, 1.0f);
    };
    return {fraction(input.master.fov_ratio, input.slave.fov_ratio),
            fraction(input.slave.fov_ratio, input.master.fov_ratio)};
}

} // namespace awb
