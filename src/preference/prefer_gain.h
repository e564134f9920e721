// The tuned factor on a light's gain, by light value.
#pragma once

#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen1.h"
#include "runtime/gain.h"
#include "runtime/interpolate.h"

namespace awb {

/// A channel that comes out as 0 is not tuned, and counts as 1.0.
inline awb_gain_t prefer_gain_at(std::span<const awb_gain_t, AWB_ALGO_LV_CURVE_POINTS> curve, int32_t algo_light_value)
{
    constexpr int32_t kStep = AWB_LV_CURVE_STEP;
    const auto [lo, hi] = *awb_bracket_uniform(algo_light_value, AWB_ALGO_LV_CURVE_POINTS - 1, kStep);
    const awb_gain_t gain = awb_interp_gain(algo_light_value, kStep * lo, kStep * hi, curve[lo], curve[hi]);
    return per_channel(gain, [](int32_t channel) { return channel != 0 ? channel : AWB_GAIN_UNIT; });
}

} // namespace awb
