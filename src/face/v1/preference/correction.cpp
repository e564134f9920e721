/*
 * Turns the two corrections from the hue solver, one adding and one reducing saturation, into the
 * single gain ratio that apply_correction uses. It first settles how far their factors may lie
 * from 1.0, by light value, nearness to the target and paleness, and pulls both within that limit.
 * It then rates, from 0 to 100, how much of the reducing correction to take, and averages the two
 * by that share. The limit and the share stay in the handle as curr_restrict and curr_oversat, and
 * creep_toward starts from their last values.
 */
#include "face/v1/preference/correction.h"

#include <algorithm>
#include <cstdlib>

#include "face/v1/preference/target.h"

namespace awb {
namespace {

bool aims_at_saturation(const face_v1_handle_t& handle)
{
    return handle.settings.pref.pref_sat_target_en == 1 && handle.pref.target.sat >= 1;
}

int32_t clamp_saturation(int32_t saturation)
{
    return std::clamp(saturation, 0, kFullSaturation);
}

/// How far a quantity lies outside its tolerance, and from how far on it earns the whole restriction.
struct Miss {
    int32_t excess;
    int32_t span;

    int32_t scale(int32_t restriction) const
    {
        if (excess <= 0)
            return 0;
        // A span of 0 never reaches the division, because a positive excess is already at least as
        // large.
        return excess >= span ? restriction : rescaled(restriction, excess, span);
    }
};

/// Less correction for a face that is nearly there, by whichever of hue and saturation is further off.
int32_t converged_restriction(const face_v1_handle_t& handle, int32_t restriction)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const awb_hue_sat_t target = handle.pref.target;
    const awb_hue_sat_t current = handle.pref.curr_face.color;
    // The span grows with the restriction, so within it the slope is fixed and the restriction
    // only sets the ceiling. With pref_hue_span 5 and a restriction of 200 the span is 5 * 200 /
    // 10 = 100, and an excess of 40 gives 200 * 40 / 100 = 80; a restriction of 400 gives 80 as
    // well.
    const Miss hue{std::clamp(std::abs(target.hue - current.hue), 0, kFullHue) - tuning.pref_hue_tol,
                   rescaled(tuning.pref_hue_span, restriction, 10)};
    const Miss sat{clamp_saturation(std::abs(target.sat - current.sat)) - tuning.pref_sat_tol,
                   rescaled(tuning.pref_sat_span, restriction, 10)};

    if (tuning.pref_sat_target_en == 0 || target.sat == 0 || sat.excess <= 0)
        return hue.scale(restriction);
    // Asks which excess is the larger part of its span, rearranged into quotients of saturation by
    // hue. Excesses of 30 for saturation and 40 for hue, with spans of 60 and 100, give 0.75
    // against 0.6, so saturation decides: it is at 50% of its span, hue at 40%. The first test
    // keeps a hue excess of 0 out of the divisor.
    const bool hue_decides = hue.excess > 0 && awb_div_round64(int64_t{sat.excess} * kRatioUnit, hue.excess) <
                                                   awb_div_round64(int64_t{sat.span} * kRatioUnit, hue.span);
    return (hue_decides ? hue : sat).scale(restriction);
}

/// A face counts as pale only below the tolerance of its target.
awb_bounds_t pale_saturations(const face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const int32_t most =
        aims_at_saturation(handle) ? clamp_saturation(handle.pref.target.sat - tuning.pref_sat_tol) : kFullSaturation;
    // With a target of 40 and a tolerance of 5, a tuned upper end of 50 comes down to 35. The
    // lower end is then held at or below this one, so the bounds stay in order.
    const int32_t high = std::clamp(tuning.pref_under_sat_hi, 0, most);
    return {std::clamp(tuning.pref_under_sat_low, 0, high), high};
}

/// From the `usual` value to the one for a `pale` face, by the face's saturation.
int32_t by_paleness(const face_v1_handle_t& handle, int32_t usual, int32_t pale)
{
    // Reads the bounds from the handle, so restrict_corrections has to store under_sat before the
    // first call.
    const awb_bounds_t saturations = handle.pref.correction.under_sat;
    return awb_interp_linear(handle.pref.curr_face.color.sat, saturations.high, saturations.low, usual, pale);
}

/// `special` within the light values for pale faces, fading to `usual` outside them.
int32_t by_light_value(const face_v1_handle_t& handle, int32_t usual, int32_t special)
{
    const auto [low, high] = pale_face_light_values(handle.settings.pref);
    const int32_t tolerance = handle.settings.pref.pref_tc_lv_tol;
    const int32_t lv = handle.frame.lv;
    if (lv < low)
        return awb_interp_linear(lv, clamp_to_lv_tables(low - tolerance), low, usual, special);
    if (lv > high)
        return awb_interp_linear(lv, clamp_to_lv_tables(high + tolerance), high, usual, special);
    return special;
}

void restrict_corrections(face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    FaceCorrection& correction = handle.pref.correction;
    correction.tuned_restrict = std::clamp(
        awb_interp_uniform_table(handle.frame.algo_lv, tuning.pref_restrict_tab, AWB_LV_CURVE_STEP), 0, kRatioUnit);
    const int32_t usual = tuning.pref_converge_en != 0 ? converged_restriction(handle, correction.tuned_restrict)
                                                       : correction.tuned_restrict;

    correction.under_sat = pale_saturations(handle);
    correction.pale_restrict = by_paleness(handle, usual, std::clamp(tuning.pref_new_restrict, 0, kRatioUnit));
    correction.lv_restrict = by_light_value(handle, usual, correction.pale_restrict);
    // Only this value carries over between frames; the restrictions above are worked out afresh
    // each time.
    correction.curr_restrict = creep_toward(handle.frame, correction.curr_restrict, correction.lv_restrict);
    correction.add_sat_ratio = fpref_pull_to_square(correction.add_sat_ratio, correction.curr_restrict);
    correction.reduce_sat_ratio = fpref_pull_to_square(correction.reduce_sat_ratio, correction.curr_restrict);
}

/// The mix of the two corrections whose R and B factors are equal.
int32_t share_keeping_saturation(FaceRatio add, FaceRatio reduce)
{
    if (add == kUnitRatio)
        return reduce == kUnitRatio ? 50 : 0;
    if (reduce == kUnitRatio)
        return 100;
    // Solves for the share s at which (100 - s) parts of add and s parts of reduce have no
    // difference left between R and B. Differences of 90 and -60 are 150 apart, which gives 90 *
    // 100 / 150 = 60; check: 40 * 90 = 60 * 60. Equal differences would divide by 0, hence the 1.
    const int32_t apart = (add.rg - add.bg) - (reduce.rg - reduce.bg);
    return clamp_percent(rescaled(add.rg - add.bg, 100, apart != 0 ? apart : 1));
}

/// The mix that brings the saturation just within the tolerance of its target.
int32_t share_reaching_saturation(const face_v1_handle_t& handle, int32_t keep_sat)
{
    const FacePreferenceState& pref = handle.pref;
    const int32_t current = pref.curr_face.color.sat;
    // How much the saturation moves if this correction alone is applied to the frame's gain.
    const auto change_by = [&](FaceRatio ratio) {
        const awb_gain_t gain = make_gain(rescaled(pref.ori_gain.r, ratio.rg, kRatioUnit), AWB_GAIN_UNIT,
                                          rescaled(pref.ori_gain.b, ratio.bg, kRatioUnit));
        return std::abs(look_under(handle, gain).color.sat - current);
    };

    const int32_t tolerance = handle.settings.pref.pref_sat_tol;
    // Takes keep_sat as no change and 100 as the whole change of the reducing correction, and goes
    // between them in proportion. At a saturation of 60 with high at 50, a correction worth 20 is
    // needed by half, so a keep_sat of 40 becomes 70. Below the tolerance the same is done toward
    // 0, which is all add.
    if (const int32_t high = clamp_saturation(pref.target.sat + tolerance); current > high)
        return awb_interp_linear(current - high, 0, change_by(pref.correction.reduce_sat_ratio), keep_sat, 100);
    if (const int32_t low = clamp_saturation(pref.target.sat - tolerance); current < low)
        return awb_interp_linear(low - current, 0, change_by(pref.correction.add_sat_ratio), keep_sat, 0);
    return keep_sat;
}

FaceOversaturation rate_oversaturation(const face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const FacePreferenceState& pref = handle.pref;
    FaceOversaturation over;
    over.keep_sat = share_keeping_saturation(pref.correction.add_sat_ratio, pref.correction.reduce_sat_ratio);
    over.sat = aims_at_saturation(handle) ? share_reaching_saturation(handle, over.keep_sat) : 0;

    const auto part = [&](int32_t x, awb_bounds_t over_x, const awb_face_ramp_t& ramp) {
        // With a saturation target the ramps start from the share that reaches it, so the light
        // can only add to that share through the maximum below.
        const int32_t base = aims_at_saturation(handle) ? over.sat : clamp_percent(ramp.y0);
        return awb_interp_linear(x, over_x.low, over_x.high, base, clamp_percent(ramp.y1));
    };
    const auto by_probability = [&](int32_t probability, const awb_face_ramp_t& ramp) {
        return part(probability, {clamp_percent(ramp.x0), clamp_percent(ramp.x1)}, ramp);
    };
    const auto& prob = pref.light_prob;
    over.lv = part(handle.frame.lv, {tuning.pref_os_lv.x0, tuning.pref_os_lv.x1}, tuning.pref_os_lv);
    over.high_ct = by_probability(prob[AWB_LIGHT_D] + prob[AWB_LIGHT_S] + prob[AWB_LIGHT_DF], tuning.pref_os_high_ct);
    over.mid_ct = by_probability(prob[AWB_LIGHT_F] + prob[AWB_LIGHT_CWF], tuning.pref_os_mid_ct);
    over.low_ct = by_probability(prob[AWB_LIGHT_T] + prob[AWB_LIGHT_WF], tuning.pref_os_low_ct);

    // The strongest reason wins rather than the sum. keep_sat is left out; it counts only through
    // sat.
    int32_t share = std::max({over.sat, over.lv, over.high_ct, over.mid_ct, over.low_ct});
    if (tuning.pref_gender_en == 1 && pref.gender.ratio != 0)
        share = clamp_percent(rescaled(share, pref.gender.ratio, kRatioUnit));
    // A pale face should not lose more colour, so its share sinks toward 0. With under_sat from 20
    // to 40, a saturation of 30 turns a share of 60 into 30 within the light values for pale
    // faces.
    over.share = by_light_value(handle, share, by_paleness(handle, share, 0));
    return over;
}

} // namespace

FaceRatio fpref_pull_to_square(FaceRatio ratio, int32_t half_width)
{
    const int64_t red = int64_t{ratio.rg} - kRatioUnit;
    const int64_t blue = int64_t{ratio.bg} - kRatioUnit;
    const int64_t furthest = std::max(std::abs(red), std::abs(blue));
    // Also keeps 0 from being the divisor below, as long as half_width is not negative.
    if (furthest <= half_width)
        return ratio;
    // Both offsets shrink by the same factor, so their proportion stays. Offsets of 200 and -100
    // with a half_width of 100 become 100 and -50.
    return {kRatioUnit + rescaled(red, half_width, furthest), kRatioUnit + rescaled(blue, half_width, furthest)};
}

awb_bounds_t pale_face_light_values(const awb_facepref_Param& tuning)
{
    return {clamp_to_lv_tables(tuning.pref_tc_lv.low), clamp_to_lv_tables(tuning.pref_tc_lv.high)};
}

void restrict_and_mix_corrections(face_v1_handle_t& handle)
{
    // Has to come first: the rating below reads the restricted corrections and under_sat.
    restrict_corrections(handle);

    FaceCorrection& correction = handle.pref.correction;
    correction.oversat = rate_oversaturation(handle);
    correction.curr_oversat = creep_toward(handle.frame, correction.curr_oversat, correction.oversat.share);
    PairMean<FaceRatio> mix;
    mix.add(correction.reduce_sat_ratio, correction.curr_oversat);
    mix.add(correction.add_sat_ratio, 100 - correction.curr_oversat);
    correction.gain_ratio = mix.value();
}

} // namespace awb
