#include "runtime/geometry.h"

#include <cmath>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

uint32_t magnitude(int32_t value)
{
    return value < 0 ? -value : value;
}

} // namespace

uint32_t awb_dist_approx(awb_xy_t a, awb_xy_t b)
{
    const uint32_t dx = magnitude(b.x - a.x);
    const uint32_t dy = magnitude(b.y - a.y);
    const uint32_t longer = std::max(dx, dy);
    const uint32_t shorter = std::min(dx, dy);
    const uint32_t off_axis_correction = longer < 16 * shorter ? 40 * longer : 0;
    return (1007 * longer + 441 * shorter - off_axis_correction + 512) >> 10;
}

std::optional<awb_xy_t> awb_line_intersect(awb_xy_t a, awb_xy_t b, awb_xy_t c, awb_xy_t d)
{
    const awb_xy_t direction = b - a;
    const int32_t denominator = awb_point_cross(direction, d - c);
    if (denominator == 0)
        return std::nullopt;
    const int32_t along = awb_point_cross(c - a, d - c);
    return a + awb_xy_t{div_trunc(along * direction.x, denominator), div_trunc(along * direction.y, denominator)};
}

awb_xy_t awb_reflect_point(awb_xy_t p, awb_xy_t a, awb_xy_t b)
{
    const awb_xy_t direction = b - a;
    const int32_t length2 = awb_point_norm2(direction);
    const int32_t along = awb_point_dot(direction, p - a);
    const awb_xy_t foot =
        a + awb_xy_t{awb_div_round(along * direction.x, length2), awb_div_round(along * direction.y, length2)};
    return foot + foot - p;
}

bool awb_point_in_quad(awb_xy_t p, const std::array<awb_xy_t, 4>& corners)
{
    bool left_of_an_edge = false;
    bool right_of_an_edge = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        const int32_t side = awb_point_side(p, corners[i], corners[(i + 1) % corners.size()]);
        left_of_an_edge |= side > 0;
        right_of_an_edge |= side < 0;
    }
    return !(left_of_an_edge && right_of_an_edge);
}

LineF32 awb_line_coeffs_f32(float x0, float y0, float x1, float y1)
{
    const LineF32 line{y1 - y0, x0 - x1, x1 * y0 - x0 * y1};
    return line.a < 0 ? LineF32{-line.a, -line.b, -line.c} : line;
}

float awb_line_eval_f32(const LineF32& line, float x, float y)
{
    return line.a * x + line.b * y + line.c;
}

LineF32 awb_line_offset_f32(const LineF32& line, float distance)
{
    return {line.a, line.b, line.c - distance * std::sqrt(line.a * line.a + line.b * line.b)};
}

} // namespace awb
