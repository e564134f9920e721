// What the detectors of special colours and scenes are made of: windows, ramps and counters.
#pragma once

#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen1/curves.h"
#include "runtime/geometry.h"
#include "runtime/interpolate.h"

namespace awb {

constexpr bool within(awb_bounds_t bounds, int32_t value)
{
    return value >= bounds.low && value <= bounds.high;
}

/// Unlike a light area, a window holds the points on all four of its edges.
constexpr bool window_holds(const awb_box_t& window, awb_xy_t point)
{
    return within({window.x_min, window.x_max}, point.x) && within({window.y_min, window.y_max}, point.y);
}

/// The value at `x` on the ramp that runs through `y` over `over`.
constexpr int32_t ramp_at(int32_t x, awb_bounds_t over, awb_bounds_t y)
{
    return awb_interp_linear(x, over.low, over.high, y.low, y.high);
}

/// The value of a curve that has a point every AWB_LV_CURVE_STEP from 0.
inline int32_t lv_curve_at(std::span<const int32_t> curve, int32_t light_value)
{
    return awb_interp_uniform_table(light_value, curve, AWB_LV_CURVE_STEP);
}

constexpr int32_t trapezoid_at(const awb_lv_trapezoid_t& shape, int32_t x)
{
    const auto [low, high] = shape.lv;
    if (shape.ramp == 0)
        return awb_interp_linear(x, low, high, shape.outside, shape.inside);
    if (x < low)
        return awb_interp_linear(x, low - shape.ramp, low, shape.outside, shape.inside);
    return awb_interp_linear(x, high, high + shape.ramp, shape.inside, shape.outside);
}

/// `count` parent blocks as a share of the grid, 1024 = all.
constexpr int32_t grid_share(int32_t count, int32_t grid_blocks)
{
    return awb_div_round(count * 1024, grid_blocks);
}

/// The parent blocks that fell into a window.
struct PointSum {
    int32_t count = 0;
    awb_xy_t sum{};

    void add(awb_xy_t point)
    {
        ++count;
        sum = sum + point;
    }

    /// Truncated; the origin when there are none.
    awb_xy_t mean() const { return {div_trunc(sum.x, count), div_trunc(sum.y, count)}; }
};

/// Counts the estimates in which something was seen up, and the others down, so that its weight fades in and out.
class FadeCounter {
public:
    void step(bool seen, int32_t maximum, bool at_once)
    {
        value_ = at_once ? (seen ? maximum : 0) : awb_clamp(value_ + (seen ? 1 : -1), 0, maximum);
    }

    int32_t fade(int32_t weight, int32_t maximum) const { return awb_interp_linear(value_, 0, maximum, 0, weight); }
    int32_t value() const { return value_; }

private:
    int32_t value_ = 0;
};

} // namespace awb
