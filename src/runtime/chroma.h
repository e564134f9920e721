// The XY domain, in which every white-balance decision is taken.
//
// With L(c) = 256 x log2(c), a colour has the difference L(B) - L(R) and the sum L(B) + L(R) - 2 L(G). X and Y are
// these two, rotated so that X follows the sensor's locus of natural lights. A change of light moves every colour by
// the same offset, and exposure does not move it at all.
#pragma once

#include <cstdint>
#include <span>

#include "chroma_eq/types.h"
#include "runtime/gain.h"
#include "runtime/geometry.h"
#include "runtime/interpolate.h"
#include "runtime/logarithm.h"

namespace awb {

constexpr awb_xy_t rotate_into_xy(int32_t difference, int32_t sum, awb_rotation_t rotation)
{
    return {(difference * rotation.cos + sum * rotation.sin) / 256,
            (sum * rotation.cos - difference * rotation.sin) / 256};
}

/// The point of a colour, each channel limited to 12 bits.
inline awb_xy_t awb_rgb_to_xy(const Rgb& color, awb_rotation_t rotation)
{
    const int32_t r = awb_log2_at(color.r);
    const int32_t b = awb_log2_at(color.b);
    return rotate_into_xy(b - r, b + r - 2 * awb_log2_at(color.g), rotation);
}

/// The point of a colour or sum of any size.
awb_xy_t awb_rgb_to_xy_norm(const Rgb& color, awb_rotation_t rotation);

/// The point of the white that `gain` neutralises.
awb_xy_t awb_gain_to_xy(const awb_gain_t& gain, awb_rotation_t rotation);

/// The colour at `point` with the green level `g`.
Rgb awb_xy_to_rgb(awb_xy_t point, int32_t g, awb_rotation_t rotation);

/// The normalised gain that neutralises `point`.
awb_gain_t awb_xy_to_gain(awb_xy_t point, awb_rotation_t rotation);

/// The calibrated lights that span the locus.
struct CctLocus {
    std::span<const awb_gain_t, 6> gains; ///< in ascending CCT; the fourth, cool white, is off the locus and unused
    CctAnchors ccts;                      ///< kelvin, of the other five
    awb_rotation_t rotation;
};

/// A light on the locus.
struct CctAnchor {
    int32_t index;
    int32_t cct;
    awb_gain_t gain;
    awb_xy_t point;
};

/// The two lights that a colour temperature lies between.
struct CctSegment {
    CctAnchor low;
    CctAnchor high;
};

/// The ends of the step that awb_cct_to_xy interpolates on.
CctSegment cct_segment(int32_t cct, const CctLocus& locus, int32_t top_cct);

/// The point of a colour temperature. Above the last light the locus goes on for one more step, which ends at
/// `top_cct`.
awb_xy_t awb_cct_to_xy(int32_t cct, const CctLocus& locus, int32_t top_cct = 9000);

struct HueSaturation {
    int32_t hue;        ///< thousandths of a degree: red 0, green 120,000, blue 240,000
    int32_t saturation; ///< 0 to 100,000
};

HueSaturation awb_rgb_to_hue_sat(const Rgb& color);

} // namespace awb
