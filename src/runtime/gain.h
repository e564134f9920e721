// Operations on gain triples and colour matrices. Channels are computed as signed 32-bit values and rounded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "chroma_eq/types.h"
#include "runtime/fixed_point.h"

constexpr bool operator==(const awb_gain_t& a, const awb_gain_t& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

namespace awb {

/// The three channels of a colour, or of a sum of colours.
struct Rgb {
    int32_t r;
    int32_t g;
    int32_t b;

    bool operator==(const Rgb&) const = default;

    constexpr Rgb& operator+=(const Rgb& other) { return *this = {r + other.r, g + other.g, b + other.b}; }
};

/// The colour whose channels are `function` of those of `color`.
template <typename Function>
constexpr Rgb per_channel(const Rgb& color, Function function)
{
    return {static_cast<int32_t>(function(color.r)), static_cast<int32_t>(function(color.g)),
            static_cast<int32_t>(function(color.b))};
}

inline constexpr awb_gain_t kUnityGain{AWB_GAIN_UNIT, AWB_GAIN_UNIT, AWB_GAIN_UNIT};

constexpr awb_gain_t make_gain(int32_t r, int32_t g, int32_t b)
{
    return {static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b)};
}

/// The gain of unit green with the nearest integers to `r` and `b`.
inline awb_gain_t nearest_gain(float r, float b)
{
    return make_gain(round_cast<int32_t>(r), AWB_GAIN_UNIT, round_cast<int32_t>(b));
}

/// The same with the fractions dropped.
inline awb_gain_t truncated_gain(float r, float b)
{
    return make_gain(saturate_cast<int32_t>(r), AWB_GAIN_UNIT, saturate_cast<int32_t>(b));
}

constexpr bool has_all_channels(const awb_gain_t& gain)
{
    return gain.r != 0 && gain.g != 0 && gain.b != 0;
}

/// The gain whose channels are `function` of those of `gain`.
template <typename Function>
constexpr awb_gain_t per_channel(const awb_gain_t& gain, Function function)
{
    return make_gain(function(gain.r), function(gain.g), function(gain.b));
}

template <typename Function>
constexpr awb_gain_t per_channel(const awb_gain_t& a, const awb_gain_t& b, Function function)
{
    return make_gain(function(a.r, b.r), function(a.g, b.g), function(a.b, b.b));
}

/// The normalised gain that makes `color` neutral. A channel of 0 gets 512.
awb_gain_t awb_rgb_to_gain(const Rgb& color);

/// The gain that lifts every channel to the largest; nothing when a channel is 0.
std::optional<awb_gain_t> awb_rgb_to_gain_f64(double r, double g, double b);

awb_gain_t awb_gain_mul(const awb_gain_t& a, const awb_gain_t& b);

/// A sum of colours times a gain. A channel of 2^20 or more loses its low nine bits first.
Rgb scale_sum_by_gain(const Rgb& sum, const awb_gain_t& gain);

/// a / b, normalised to g = 512. A zero divisor gives a zero channel.
awb_gain_t awb_gain_div_norm(const awb_gain_t& a, const awb_gain_t& b);

/// Limits each channel to 1..max.
[[nodiscard]] awb_gain_t awb_gain_clamp(const awb_gain_t& gain, int32_t max);

/// Scales the smallest channel to `unit`, then limits each to 1..max.
[[nodiscard]] awb_gain_t awb_gain_norm_min(const awb_gain_t& gain, int32_t unit, int32_t max);

/// The gain of the white that `gain` neutralises, once that white has passed the first or the second matrix.
awb_gain_t awb_gain_xform_m1(const awb_gain_t& gain, const awb_color_matrices_t& matrices);
awb_gain_t awb_gain_xform_m2(const awb_gain_t& gain, const awb_color_matrices_t& matrices);

/// A 3 x 3 matrix, row by row.
using Matrix3 = std::array<int32_t, 9>;

/// inverse(a) x b with 2^bits = 1.0 (bits from 0 to 30) and every row summing to 1.0; `a` itself when it is singular.
Matrix3 awb_mat3_inv_mul(std::span<const int32_t, 9> a, std::span<const int32_t, 9> b, int bits);

} // namespace awb
