// Plane geometry, in integers unless a name says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"

constexpr bool operator==(const awb_xy_t& a, const awb_xy_t& b)
{
    return a.x == b.x && a.y == b.y;
}

constexpr awb_xy_t operator+(const awb_xy_t& a, const awb_xy_t& b)
{
    return {a.x + b.x, a.y + b.y};
}

constexpr awb_xy_t operator-(const awb_xy_t& a, const awb_xy_t& b)
{
    return {a.x - b.x, a.y - b.y};
}

namespace awb {

constexpr int32_t awb_point_cross(awb_xy_t a, awb_xy_t b)
{
    return a.x * b.y - a.y * b.x;
}

constexpr int32_t awb_point_dot(awb_xy_t a, awb_xy_t b)
{
    return a.x * b.x + a.y * b.y;
}

constexpr int32_t awb_point_norm2(awb_xy_t a)
{
    return awb_point_dot(a, a);
}

/// Positive when `p` lies left of the line from `a` to `b`, negative when right of it, 0 on it.
constexpr int32_t awb_point_side(awb_xy_t p, awb_xy_t a, awb_xy_t b)
{
    return awb_point_cross(b - a, p - a);
}

/// The distance of two points to within a few percent, without a square root.
uint32_t awb_dist_approx(awb_xy_t a, awb_xy_t b);

/// Where the line through `a` and `b` meets that through `c` and `d`, truncated; nothing when they are parallel.
std::optional<awb_xy_t> awb_line_intersect(awb_xy_t a, awb_xy_t b, awb_xy_t c, awb_xy_t d);

/// The mirror image of `p` over the line through `a` and `b`, or through `a` when they are one point.
awb_xy_t awb_reflect_point(awb_xy_t p, awb_xy_t a, awb_xy_t b);

/// Whether `p` lies in or on a convex quadrilateral whose corners are in order, either way round.
bool awb_point_in_quad(awb_xy_t p, const std::array<awb_xy_t, 4>& corners);

/// The line a x + b y + c = 0.
struct LineF32 {
    float a;
    float b;
    float c;
};

/// The line through two points, with `a` not negative.
LineF32 awb_line_coeffs_f32(float x0, float y0, float x1, float y1);
float awb_line_eval_f32(const LineF32& line, float x, float y);

/// The parallel at `distance`, on the side where `line` evaluates positive.
LineF32 awb_line_offset_f32(const LineF32& line, float distance);

} // namespace awb
