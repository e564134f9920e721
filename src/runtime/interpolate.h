// Linear interpolation in integers: on a segment, on a curve and in tables. Positions beyond the ends give the end
// values, and every division is rounded unless said otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "chroma_eq/types.h"
#include "runtime/fixed_point.h"

namespace awb {

/// The value at `x` on the segment from (x0, y0) to (x1, y1), which may run either way; y0 when x0 = x1.
constexpr int32_t awb_interp_linear(int32_t x, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    x = awb_clamp(x, x0, x1);
    if (x == x0 || y0 == y1)
        return y0;
    if (x == x1)
        return y1;
    return y0 + awb_div_round((x - x0) * (y1 - y0), x1 - x0);
}

/// Takes its arguments point by point and, unlike the others, extrapolates. 0 when x0 = x1.
constexpr double awb_interp_linear_f64(double x, double x0, double y0, double x1, double y1)
{
    return x0 == x1 ? 0.0 : (x - x0) * ((y1 - y0) / (x1 - x0)) + y0;
}

awb_xy_t awb_interp_xy(int32_t x, int32_t x0, int32_t x1, awb_xy_t p0, awb_xy_t p1);
awb_gain_t awb_interp_gain(int32_t x, int32_t x0, int32_t x1, const awb_gain_t& g0, const awb_gain_t& g1);

/// Two segments that meet at (x1, y1).
int32_t awb_interp_3pt(int32_t x, int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2);

/// Moves y0 toward y1: along the segment while that is a move of at least `step`, and by `step` when they are closer.
int32_t awb_interp_step_limited(int32_t x, int32_t step, int32_t x0, int32_t x1, int32_t y0, int32_t y1);

/// The indices of the table entries on both sides of a position. They are equal beyond the ends.
struct Bracket {
    int32_t lo;
    int32_t hi;
};

/// For a table with an entry every `step` from 0 and the last index `last`; nothing when `step` is 0.
constexpr std::optional<Bracket> awb_bracket_uniform(int32_t x, int32_t last, int32_t step)
{
    if (step == 0)
        return std::nullopt;
    const int64_t cell = div_trunc(x, step);
    const int64_t end = std::max(last, 0);
    return Bracket{static_cast<int32_t>(std::clamp<int64_t>(cell, 0, end)),
                   static_cast<int32_t>(std::clamp<int64_t>(cell + 1, 0, end))};
}

/// For ascending keys, of which there is at least one.
Bracket awb_bracket_sorted(int32_t x, std::span<const int32_t> keys);

/// The value at `x` of a table with an entry every `step` from 0; 0 when `step` is 0.
int32_t awb_interp_uniform_table(int32_t x, std::span<const int32_t> table, int32_t step);

/// The value at `x` of a table with one value for each ascending key. There is at least one key.
int32_t awb_interp_sorted_table(int32_t x, std::span<const int32_t> keys, std::span<const int32_t> values);

/// The same for a curve that may have no point, which gives 0.
int32_t awb_interp_curve(int32_t x, std::span<const int32_t> keys, std::span<const int32_t> values);

/// A colour temperature and the reciprocals (10^6 / kelvin) that it came from. These are 0 beyond the anchors.
struct MiredInterpolation {
    int32_t cct;
    int32_t mired;
    int32_t mired_low;  ///< of the anchor before the position
    int32_t mired_high; ///< of the anchor at or after it
};

using CctAnchors = std::span<const int32_t, 5>;

/// Interpolates five colour temperatures at ascending positions by their reciprocals, with truncating divisions.
MiredInterpolation interp_mired(int32_t x, CctAnchors ccts, CctAnchors positions);

/// The colour temperature at the position b - a.
int32_t awb_interp_cct_mired(CctAnchors ccts, CctAnchors positions, int32_t a, int32_t b);

} // namespace awb
