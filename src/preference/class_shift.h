// The cast that is left under tungsten, warm fluorescent and shade, by how far the light lies along the daylight locus.
//
// Colours are placed in the plane of 16384 log10(R/G) and 16384 log10(B/G). The locus is a line through its origin,
// which is D65.
#pragma once

#include <cstdint>

#include "chroma_eq/tuning/calibration.h"
#include "chroma_eq/tuning/gen1.h"
#include "runtime/gain.h"

namespace awb {

/// The lights that have a preference, in the order of the tables of awb_prefercolor_Param.
enum PreferClass : int32_t { kPreferTungsten, kPreferWarmFluorescent, kPreferShade, kPreferNone };

constexpr PreferClass prefV2_light_class(int32_t light)
{
    switch (light) {
    case AWB_LIGHT_T:
        return kPreferTungsten;
    case AWB_LIGHT_WF:
        return kPreferWarmFluorescent;
    case AWB_LIGHT_S:
        return kPreferShade;
    default:
        return kPreferNone;
    }
}

/// The slope of the locus, log B/G over log R/G.
struct DaylightLocus {
    int32_t rise = 0;
    int32_t run = 0;
};

constexpr DaylightLocus daylight_locus(const awb_calibrate_Param& calibration)
{
    return {calibration.slope_numerator, calibration.slope_denominator};
}

/// Where a colour lies against the locus, in the plane of log ratios.
struct LocusProjection {
    awb_xy_t color{};
    awb_xy_t foot{};    ///< the nearest point of the locus
    bool above = false; ///< on the locus counts as above
    int32_t dperp = 0;  ///< from the foot to the colour
    int32_t dpar = 0;   ///< from the origin to the foot
};

LocusProjection pref_locus_project(DaylightLocus locus, const Rgb& color);

inline constexpr awb_rb_factor_t kUnityFactor{AWB_GAIN_UNIT, AWB_GAIN_UNIT};

/// The product of two factors, rounded.
awb_rb_factor_t multiply_factors(awb_rb_factor_t a, awb_rb_factor_t b);

/// `gain` with its red and blue scaled.
awb_gain_t apply_factor(const awb_gain_t& gain, awb_rb_factor_t factor);

/// The factors of a class shift and their product.
struct ClassShift {
    awb_rb_factor_t along = kUnityFactor;    ///< leaves a cast along the locus
    awb_rb_factor_t perp = kUnityFactor;     ///< leaves the offset from the locus beyond the limit
    awb_rb_factor_t position = kUnityFactor; ///< tuned by the position
    awb_rb_factor_t excess = kUnityFactor;   ///< tuned by the offset beyond the limit
    awb_rb_factor_t total = kUnityFactor;
};

/// The tuning that a class shift reads. The tables must outlive it.
struct ClassShiftModel {
    const awb_prefercolor_Param& tables;
    const awb_refinement_Param& refinement;
    DaylightLocus locus;
};

/// Unity for kPreferNone, and for a colour within the threshold of its class.
ClassShift pref_class_shift(const ClassShiftModel& model, PreferClass kind, const LocusProjection& projection,
                            int32_t light_value);

/// The shift for `color` under `light`.
ClassShift shift_for_light(const ClassShiftModel& model, int32_t light, const Rgb& color, int32_t light_value);

/// How likely a colour this far off the locus is a light of its class, in percent. Not for kPreferNone.
int32_t locus_probability(const awb_prefercolor_Param& tables, PreferClass kind, const LocusProjection& projection);

} // namespace awb
