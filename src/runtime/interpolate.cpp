#include "runtime/interpolate.h"

#include "runtime/gain.h"

namespace awb {

awb_xy_t awb_interp_xy(int32_t x, int32_t x0, int32_t x1, awb_xy_t p0, awb_xy_t p1)
{
    return {awb_interp_linear(x, x0, x1, p0.x, p1.x), awb_interp_linear(x, x0, x1, p0.y, p1.y)};
}

awb_gain_t awb_interp_gain(int32_t x, int32_t x0, int32_t x1, const awb_gain_t& g0, const awb_gain_t& g1)
{
    return per_channel(g0, g1, [=](int32_t y0, int32_t y1) { return awb_interp_linear(x, x0, x1, y0, y1); });
}

int32_t awb_interp_3pt(int32_t x, int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2)
{
    if (x <= x0)
        return y0;
    if (x <= x1)
        return awb_interp_linear(x, x0, x1, y0, y1);
    return x <= x2 ? awb_interp_linear(x, x1, x2, y1, y2) : y2;
}

int32_t awb_interp_step_limited(int32_t x, int32_t step, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    const int32_t distance = y1 < y0 ? y0 - y1 : y1 - y0;
    if (x == 0 || distance >= awb_div_round((x1 - x0) * step, x))
        return awb_interp_linear(x, x0, x1, y0, y1);
    if (distance < step)
        return y1;
    return y1 < y0 ? y0 - step : y0 + step;
}

Bracket awb_bracket_sorted(int32_t x, std::span<const int32_t> keys)
{
    const auto last = static_cast<int32_t>(keys.size()) - 1;
    if (x < keys.front())
        return {0, 0};
    if (x >= keys.back())
        return {last, last};
    // Tuning may be out of order, so this takes the first key above and does not bisect.
    int32_t hi = 1;
    while (keys[hi] <= x)
        ++hi;
    return {hi - 1, hi};
}

int32_t awb_interp_uniform_table(int32_t x, std::span<const int32_t> table, int32_t step)
{
    const auto at = awb_bracket_uniform(x, static_cast<int32_t>(table.size()) - 1, step);
    return at ? awb_interp_linear(x, at->lo * step, at->hi * step, table[at->lo], table[at->hi]) : 0;
}

int32_t awb_interp_sorted_table(int32_t x, std::span<const int32_t> keys, std::span<const int32_t> values)
{
    const auto [lo, hi] = awb_bracket_sorted(x, keys);
    return awb_interp_linear(x, keys[lo], keys[hi], values[lo], values[hi]);
}

int32_t awb_interp_curve(int32_t x, std::span<const int32_t> keys, std::span<const int32_t> values)
{
    return keys.empty() ? 0 : awb_interp_sorted_table(x, keys, values);
}

MiredInterpolation interp_mired(int32_t x, CctAnchors ccts, CctAnchors positions)
{
    if (x <= positions.front())
        return {.cct = ccts.front()};
    if (x >= positions.back())
        return {.cct = ccts.back()};

    size_t hi = 1;
    while (positions[hi] < x)
        ++hi;
    constexpr int32_t kMillion = 1'000'000;
    const int32_t low = div_trunc(kMillion, ccts[hi - 1]);
    const int32_t high = div_trunc(kMillion, ccts[hi]);
    const int32_t mired = low + div_trunc((x - positions[hi - 1]) * (high - low), positions[hi] - positions[hi - 1]);
    return {.cct = div_trunc(kMillion, mired), .mired = mired, .mired_low = low, .mired_high = high};
}

int32_t awb_interp_cct_mired(CctAnchors ccts, CctAnchors positions, int32_t a, int32_t b)
{
    return interp_mired(b - a, ccts, positions).cct;
}

} // namespace awb
