// The colours, means and curves that version 2 computes with.
#pragma once

#include <algorithm>
#include <cstdint>

#include "chroma_eq/tuning/face_v2.h"
#include "runtime/chroma.h"
#include "runtime/fixed_point.h"
#include "runtime/mean.h"

namespace awb {

/// Weights, confidences, ratios and sizes have this for 1.0.
inline constexpr int kFaceUnitBits = 10;
inline constexpr int32_t kFaceUnit = 1 << kFaceUnitBits;

constexpr int32_t narrow_to_32_bits(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// `part` as a share of `whole`, rounded; 0 of nothing.
constexpr int32_t face_ratio(int64_t part, int64_t whole)
{
    return narrow_to_32_bits(awb_div_round64(part * kFaceUnit, whole));
}

/// Rounded down.
constexpr int32_t face_product(int32_t a, int32_t b)
{
    return narrow_to_32_bits(int64_t{a} * b >> kFaceUnitBits);
}

constexpr int32_t face_product(int32_t a, int32_t b, int32_t c)
{
    return narrow_to_32_bits(int64_t{a} * b * c >> 2 * kFaceUnitBits);
}

/// A colour as its green level and the ratios of red and blue to that. Dump files hold it as it lies here.
struct RatioColor {
    int32_t glevel = 0;
    int32_t rg_ratio = 0;
    int32_t bg_ratio = 0;

    static constexpr RatioColor of(uint32_t r, uint32_t g, uint32_t b)
    {
        return {narrow_to_32_bits(g), face_ratio(r, g), face_ratio(b, g)};
    }

    bool operator==(const RatioColor&) const = default;

    awb_xy_t point(awb_rotation_t rotation) const
    {
        return awb_rgb_to_xy_norm({face_product(rg_ratio, glevel), glevel, face_product(bg_ratio, glevel)}, rotation);
    }
};

class RatioColorMean {
public:
    constexpr RatioColorMean& add(const RatioColor& color, int32_t weight)
    {
        glevel_.add(color.glevel, weight);
        rg_ratio_.add(color.rg_ratio, weight);
        bg_ratio_.add(color.bg_ratio, weight);
        return *this;
    }

    constexpr RatioColor value() const { return {glevel_.value(), rg_ratio_.value(), bg_ratio_.value()}; }

private:
    ScalarMean glevel_;
    ScalarMean rg_ratio_;
    ScalarMean bg_ratio_;
};

/// The value at `x` of a curve of four knots. Unlike awb_interp_curve it gives the first value on the first knot also
/// where that knot is repeated, and it takes values of any size.
template <typename Knot, typename Value>
constexpr int32_t four_knot_curve(int32_t x, const Knot (&knots)[AWB_FACE_KNOTS], const Value (&values)[AWB_FACE_KNOTS])
{
    if (x <= knots[0])
        return values[0];
    if (x >= knots[3])
        return values[3];
    const int low = x < knots[1] ? 0 : x < knots[2] ? 1 : 2;
    const int64_t rise = int64_t{values[low + 1]} - values[low];
    return values[low] + narrow_to_32_bits(awb_div_round64((x - knots[low]) * rise, knots[low + 1] - knots[low]));
}

} // namespace awb
