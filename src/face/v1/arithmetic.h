// The ratios, means and ramps that the statistics, the assist and the preference have in common.
#pragma once

#include <algorithm>
#include <cstdint>

#include "chroma_eq/tuning/face_v1.h"
#include "runtime/gain.h"
#include "runtime/geometry.h"
#include "runtime/interpolate.h"
#include "runtime/mean.h"

namespace awb {

/// 1.0 as a colour ratio or a gain ratio.
inline constexpr int32_t kRatioUnit = 1000;

/// value x by / over, rounded, with the product in 64 bits.
constexpr int32_t rescaled(int64_t value, int64_t by, int64_t over)
{
    return static_cast<int32_t>(awb_div_round64(value * by, over));
}

constexpr int32_t clamp_percent(int32_t value)
{
    return std::clamp(value, 0, 100);
}

constexpr int32_t ramp_at(const awb_face_ramp_t& ramp, int32_t x)
{
    return awb_interp_linear(x, ramp.x0, ramp.x1, ramp.y0, ramp.y1);
}

/// R/G and B/G of a colour, or factors on the R and B gains.
struct FaceRatio {
    int32_t rg = 0;
    int32_t bg = 0;

    bool operator==(const FaceRatio&) const = default;
};

inline constexpr FaceRatio kUnitRatio{kRatioUnit, kRatioUnit};

/// Of a colour or of a sum of colours.
constexpr FaceRatio ratio_of(const Rgb& color)
{
    return {rescaled(color.r, kRatioUnit, color.g), rescaled(color.b, kRatioUnit, color.g)};
}

inline int32_t ratio_distance(FaceRatio a, FaceRatio b)
{
    return static_cast<int32_t>(awb_dist_approx({a.rg, a.bg}, {b.rg, b.bg}));
}

constexpr bool has_all_channels(const Rgb& color)
{
    return color.r != 0 && color.g != 0 && color.b != 0;
}

constexpr Rgb rescaled(const Rgb& color, int64_t by, int64_t over)
{
    return {rescaled(color.r, by, over), rescaled(color.g, by, over), rescaled(color.b, by, over)};
}

constexpr Rgb mean_of(const Rgb& sum, int32_t count)
{
    return rescaled(sum, 1, count);
}

class RgbMean {
public:
    void add(const Rgb& color, int32_t weight)
    {
        r_.add(color.r, weight);
        g_.add(color.g, weight);
        b_.add(color.b, weight);
    }

    int64_t weight() const { return g_.weight(); }
    Rgb value() const { return {r_.value(), g_.value(), b_.value()}; }

private:
    ScalarMean r_;
    ScalarMean g_;
    ScalarMean b_;
};

} // namespace awb
