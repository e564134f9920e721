// The look-ups that the colour sensor's tables share.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/color_sensor.h"
#include "runtime/detection.h"

namespace awb {

/// A position between two entries along one axis of a table. Nesting two gives a look-up in two dimensions.
struct TablePosition {
    int32_t x = 0;
    Bracket entries{};
    awb_bounds_t keys{}; ///< of the two entries

    /// Interpolates between `value_of` the two entries.
    template <typename Function>
    int32_t blend(Function value_of) const
    {
        return ramp_at(x, keys, {value_of(entries.lo), value_of(entries.hi)});
    }

    int32_t in(std::span<const int32_t> values) const
    {
        return blend([&](int32_t entry) { return values[entry]; });
    }
};

inline constexpr int32_t kTableStep = 10;

/// On an axis with `size` entries at 0, 10, 20 and so on.
constexpr TablePosition uniform_position(int32_t x, int32_t size)
{
    const Bracket entries = *awb_bracket_uniform(x, size - 1, kTableStep);
    return {x, entries, {entries.lo * kTableStep, entries.hi * kTableStep}};
}

inline TablePosition position_between(int32_t x, Bracket entries, std::span<const int32_t> keys)
{
    return {x, entries, {keys[entries.lo], keys[entries.hi]}};
}

inline TablePosition sorted_position(int32_t x, std::span<const int32_t> keys)
{
    return position_between(x, awb_bracket_sorted(x, keys), keys);
}

constexpr bool is_open(const awb_cs_range_t& range)
{
    return range.low == 0 && range.high == 0;
}

/// How far `x` lies in the range, in percent.
constexpr int32_t membership(const awb_cs_range_t& range, int32_t x)
{
    return is_open(range) ? 100 : trapezoid_at({std::max(range.margin, 0), {range.low, range.high}, 0, 100}, x);
}

constexpr int32_t whole(float value)
{
    return saturate_cast<int32_t>(value);
}

constexpr int32_t ten_thousandths(float value)
{
    return whole(value * 10000);
}

/// The light value, in tenths, of a scene under that illuminance.
inline int32_t lux_light_value(float lux)
{
    constexpr double kLuxAtLightValueZero = 0.45;
    constexpr int32_t kDarkest = 11;
    if (whole(lux) < 1)
        return kDarkest;
    return awb_div_round(saturate_cast<int32_t>(100 * std::log2(whole(lux) / kLuxAtLightValueZero)), 10);
}

} // namespace awb
