/*
 * Takes the frame's gain through the whole preference: find the target, solve for the hue,
 * restrict and mix the corrections, then apply the result. The corrected gain counts only as far
 * as the confidence in the face allows, and a gain tuned by light value may be blended in after
 * that. The output then approaches this target from the last output. Each step leaves its results
 * in handle.pref for the next, so their order matters. Frames without a usable face go to the
 * fade-out in video and keep their own gain otherwise.
 */
#include "face/v1/preference/preference.h"

#include <algorithm>

#include "face/v1/preference/correction.h"
#include "face/v1/preference/face_gone.h"
#include "face/v1/preference/hue_solver.h"
#include "face/v1/preference/target.h"

namespace awb {
namespace {

constexpr char kPreference[] = "face_awb_v1_pref_pred_proc";
constexpr int32_t kWholeFrameRatio = 100000;

/// A channel that is not tuned changes nothing.
awb_gain_t gain_at_light_value(const awb_facepref_Param& tuning, int32_t lv)
{
    // The pair holds table indexes; times the step they are light values again, which the
    // interpolation needs.
    const auto [lo, hi] = *awb_bracket_uniform(lv, AWB_LV_CURVE_POINTS - 1, AWB_LV_CURVE_STEP);
    const awb_gain_t gain = awb_interp_gain(lv, lo * AWB_LV_CURVE_STEP, hi * AWB_LV_CURVE_STEP,
                                            tuning.pref_gain_tab[lo], tuning.pref_gain_tab[hi]);
    return per_channel(gain, [](int32_t channel) { return channel < 1 ? int32_t{AWB_GAIN_UNIT} : channel; });
}

void apply_correction(face_v1_handle_t& handle)
{
    FacePreferenceState& pref = handle.pref;
    // Set by the mix of the corrections or, when the solver finds no root, by the solver itself. G
    // stays as it is, since both factors are relative to it.
    const FaceRatio ratio = pref.correction.gain_ratio;
    awb_gain_t corrected = pref.ori_gain;
    corrected.r = rescaled(corrected.r, ratio.rg, kRatioUnit);
    corrected.b = rescaled(corrected.b, ratio.bg, kRatioUnit);

    pref.lv_gain = gain_at_light_value(handle.settings.pref, handle.frame.lv);
    pref.face_gain = awb_gain_mul(corrected, pref.lv_gain);
    // Falls back to the uncorrected gain, so a channel of 0 never gets into the blend with the
    // strength.
    if (!has_all_channels(pref.face_gain)) {
        pref.face_gain = pref.ori_gain;
        AWB_LOG(handle.log, "[FacePref][%s] One channel of Face Pref Gain is 0\n", kPreference);
    }
}

/// A ramp of percentages over 0..`most_x`.
int32_t percent_at(const awb_face_ramp_t& ramp, int32_t x, int32_t most_x)
{
    return awb_interp_linear(x, std::clamp(ramp.x0, 0, most_x), std::clamp(ramp.x1, 0, most_x), clamp_percent(ramp.y0),
                             clamp_percent(ramp.y1));
}

/// `unit` is what one of the range's units is in those of `value`.
int32_t range_confidence(const awb_face_range_t& range, int32_t value, int32_t unit = 1)
{
    const int32_t lo = range.lo * unit;
    const int32_t hi = range.hi * unit;
    const int32_t width = range.width * unit;
    if (value > hi)
        return clamp_percent(awb_interp_linear(value, hi, hi + width, range.inside, range.outside));
    // The confidence falls from inside to outside over the width, which is cut off at 0. With lo
    // 40, width 10 and unit 16 the slope runs from 640 down to 480, so a value of 560 with 100
    // inside and 20 outside gives 60.
    if (value < lo)
        return clamp_percent(awb_interp_linear(value, lo, std::max(lo - width, 0), range.inside, range.outside));
    return clamp_percent(range.inside);
}

int32_t light_confidence(const face_v1_handle_t& handle)
{
    PerLight<int32_t> p1{};
    // Each light has its own table over the light value; the blends then make one number of them,
    // with the strobe brought in last.
    std::ranges::transform(handle.settings.pref.pref_p1_tab, p1.begin(), [&](const auto& table) {
        return awb_interp_uniform_table(handle.frame.lv, table, AWB_LV_CURVE_STEP);
    });
    return clamp_percent(blend_strobe(handle, blend_lights(handle, p1), p1));
}

void rate_strength(face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const FaceAverage& average = handle.stats.average;
    FacePreferenceStrength& strength = handle.pref.strength;
    strength.p0 = percent_at(tuning.pref_p0_curve, handle.pref.size_ratio, kWholeFrameRatio);
    // The face size is the only confidence that is smoothed over time, and the product below uses
    // this smoothed value, not p0.
    strength.curr_p0 = creep_toward(handle.frame, strength.curr_p0, strength.p0);
    strength.p1 = light_confidence(handle);
    strength.p2 = range_confidence(tuning.pref_rg_range, average.ratio.rg);
    strength.p3 = range_confidence(tuning.pref_bg_range, average.ratio.bg);
    strength.p4 = range_confidence(tuning.pref_g_range, average.rgb.g, 16);

    // The confidences multiply, so a single 0 switches the preference off. With 80 for the size,
    // p1 and p4 at 50 and the others at 100, the first step gives 80 * 5000 / 10000 = 40 and the
    // second 40 * 5000 / 10000 = 20.
    const int32_t first_three = rescaled(strength.curr_p0, strength.p1 * strength.p2, 100 * 100);
    strength.p = rescaled(first_three, strength.p3 * strength.p4, 100 * 100);
}

/// A large face leaves few neutral blocks, and a gain from those is less to be trusted than one from the light value.
void blend_spatial_gain(face_v1_handle_t& handle, int32_t neutral_num)
{
    const FaceSettings& settings = handle.settings;
    FaceSpatialBlend& spatial = handle.pref.spatial;
    // Without blocks per unit the count means nothing and is taken as 0, as is a negative one.
    spatial.neutral_num = handle.stat_blk_per_pb != 0 ? std::max(neutral_num, 0) : 0;
    spatial.p0 = percent_at(settings.pref.pref_spatial_p0_curve, handle.pref.size_ratio, kWholeFrameRatio);
    spatial.p1 = percent_at(settings.pref.pref_spatial_p1_curve, spatial.neutral_num, INT32_MAX);
    // Both ramps have to agree: 60 by face size and 50 by neutral blocks give 30, so the target
    // moves 30% of the way to the spatial gain.
    spatial.prob = rescaled(spatial.p0, spatial.p1, 100);
    // Leaves target_gain alone. spatial.gain also keeps its earlier value, which log_steps then
    // still prints.
    if (spatial.prob == 0)
        return;

    const awb_bounds_t lv = settings.pref.pref_spatial_lv;
    spatial.gain = awb_interp_gain(handle.frame.lv, lv.low, lv.high,
                                   awb_gain_div_norm(settings.spatial_gain[0], settings.stat_cal),
                                   awb_gain_div_norm(settings.spatial_gain[1], settings.stat_cal));
    // Blends into the target that preferred_gain has just set, so it cannot run before that.
    handle.pref.target_gain = awb_interp_gain(spatial.prob, 0, 100, handle.pref.target_gain, spatial.gain);
}

void log_steps(const face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const awb_face_zones_t zones = ordered_zones(tuning.zones);
    const awb_bounds_t pale_lv = pale_face_light_values(tuning);
    const FacePreferenceState& pref = handle.pref;
    const FaceCorrection& correction = pref.correction;
    const FaceOversaturation& over = correction.oversat;
    const FacePreferenceStrength& strength = pref.strength;
    const FaceSpatialBlend& spatial = pref.spatial;
    // Values and format match by position alone, so a new value has to go in at the same place in
    // both.
    AWB_LOG(handle.log,
            "[FacePref][%s] FaceSizeRatio:%d Scene LVLow:%d Hi:%d HM X_R:%d X_L:%d ML X_R:%d X_L:%d Y_U:%d Y_D:%d\n"
            "[FacePref] Gender En:%d FemaleExist:%d Prob:%d TargetOFS Hue:%d Sat:%d OversatRatio:%d "
            "FinalTargetOFS Hue:%d Sat:%d\n"
            "[FacePref] OriFace RG:%d BG:%d; CurrFace RG:%d BG:%d SatTargetEn:%d RefTarget Hue:%d Sat:%d "
            "FinalTarget Hue:%d Sat:%d\n"
            "[FacePref] OversatProb KeepSat:%d Sat:%d LV:%d HiCT:%d MidCT:%d LowCT:%d GenderFinalRatio:%d Final:%d "
            "CuroversatProb:%d\n"
            "[FacePref] TargetConvergeEn:%d UnderSatHi:%d Low:%d NewRestrict:%d LVLow:%d LVHi:%d LVTole:%d "
            "Restrict:%d CurrRestrict:%d\n"
            "[FacePref] AddSatGainRatio RG:%d BG:%d ReduceSatGainRatio RG:%d BG:%d GainRatio RG:%d BG:%d\n"
            "[FacePref] PrefGain R:%d G:%d B:%d FacePrefGain R:%d G:%d B:%d Face P0:%d Curp0:%d P1:%d P2:%d P3:%d "
            "P4:%d P:%d\n"
            "[FacePref] Spatial NeutralPBNum:%d P0:%d P1:%d Prob:%d PrevTargetGain R:%d G:%d B:%d\n",
            kPreference, pref.size_ratio, zones.scene_lv.low, zones.scene_lv.high, zones.hm_xr, zones.hm_xl,
            zones.ml_xr, zones.ml_xl, zones.y_up, zones.y_down, tuning.pref_gender_en, handle.windows.special_face,
            pref.gender.prob, tuning.pref_gender_ofs.hue, tuning.pref_gender_ofs.sat, tuning.pref_gender_oversat,
            pref.gender.offset.hue, pref.gender.offset.sat, pref.ori_face.rg, pref.ori_face.bg, pref.curr_face.ratio.rg,
            pref.curr_face.ratio.bg, tuning.pref_sat_target_en, pref.ref_target.hue, pref.ref_target.sat,
            pref.target.hue, pref.target.sat, over.keep_sat, over.sat, over.lv, over.high_ct, over.mid_ct, over.low_ct,
            pref.gender.ratio, over.share, correction.curr_oversat, tuning.pref_converge_en, correction.under_sat.high,
            correction.under_sat.low, correction.pale_restrict, pale_lv.low, pale_lv.high, tuning.pref_tc_lv_tol,
            correction.lv_restrict, correction.curr_restrict, correction.add_sat_ratio.rg, correction.add_sat_ratio.bg,
            correction.reduce_sat_ratio.rg, correction.reduce_sat_ratio.bg, correction.gain_ratio.rg,
            correction.gain_ratio.bg, pref.lv_gain.r, pref.lv_gain.g, pref.lv_gain.b, pref.face_gain.r,
            pref.face_gain.g, pref.face_gain.b, strength.p0, strength.curr_p0, strength.p1, strength.p2, strength.p3,
            strength.p4, strength.p, spatial.neutral_num, spatial.p0, spatial.p1, spatial.prob, spatial.gain.r,
            spatial.gain.g, spatial.gain.b);
}

void log_outcome(const face_v1_handle_t& handle, const awb_gain_t& previous_gain)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const FacePreferenceState& pref = handle.pref;
    // Shows how this frame's face would look under the last output; without a full earlier gain an
    // empty look is logged.
    const FaceLook before = has_all_channels(previous_gain) ? look_under(handle, previous_gain) : FaceLook{};
    AWB_LOG(handle.log,
            "[FacePref][%s] OriAWBGain R:%d G:%d B:%d FacePrefTargetGain R:%d G:%d B:%d FinalAWBGain R:%d G:%d B:%d\n"
            "[FacePref] FinalFace RG:%d BG:%d CurrHue:%d Sat:%d TargetHue:%d Sat:%d TOLHue:%d Sat:%d FinalHue:%d "
            "Sat:%d PrevGainHue:%d Sat:%d\n",
            kPreference, pref.ori_gain.r, pref.ori_gain.g, pref.ori_gain.b, pref.target_gain.r, pref.target_gain.g,
            pref.target_gain.b, pref.out_gain.r, pref.out_gain.g, pref.out_gain.b, pref.out_face.ratio.rg,
            pref.out_face.ratio.bg, pref.curr_face.color.hue, pref.curr_face.color.sat, pref.target.hue,
            pref.target.sat, tuning.pref_hue_tol, tuning.pref_sat_tol, pref.out_face.color.hue, pref.out_face.color.sat,
            before.color.hue, before.color.sat);
}

void move_output(face_v1_handle_t& handle)
{
    FacePreferenceState& pref = handle.pref;
    // Kept before out_gain is overwritten, for the smoothing and for the log.
    const awb_gain_t previous = pref.out_gain;
    // With no full earlier gain, as after a reset, the output goes straight to the target instead
    // of creeping up from 0.
    const bool smooth = handle.frame.temporal && has_all_channels(previous);
    pref.out_gain = smooth ? handle.settings.pref_smoothing.approach(previous, pref.target_gain) : pref.target_gain;
    pref.out_face = look_under(handle, pref.out_gain);
    // Tells fpref_face_gone_proc that the hold is whole, so the first faceless frame takes this
    // output as the gain to hold.
    pref.tempo_prob = 100;
    if (handle.log.level != 0) {
        log_steps(handle);
        log_outcome(handle, previous);
    }
}

awb_gain_t preferred_gain(face_v1_handle_t& handle, const face_pref_pred_in_t& in)
{
    FacePreferenceState& pref = handle.pref;
    pref.size_ratio = rescaled(handle.stats.average.size_ratio(), handle.stats.largest().color_ratio_final, kRatioUnit);
    pref.light_prob = in.light_prob;
    // Changes the copy in the handle only; the caller's probabilities stay as they are.
    if (!handle.frame.strobe_on)
        pref.light_prob[AWB_LIGHT_STB] = 0;

    update_preference_target(handle);
    // Without a root gain_ratio is already set, and mixing would overwrite it with corrections
    // left from an earlier frame.
    if (fpref_get_gain_ratio(handle))
        restrict_and_mix_corrections(handle);
    apply_correction(handle);
    rate_strength(handle);
    // A strength of 0 keeps the frame's own gain and one of 100 takes the face gain whole.
    pref.target_gain = awb_interp_gain(pref.strength.p, 0, 100, pref.ori_gain, pref.face_gain);
    blend_spatial_gain(handle, in.neutral_num);
    move_output(handle);
    return pref.out_gain;
}

} // namespace

void face_awb_v1_pref_pred_proc(face_v1_handle_t& handle, const face_pref_pred_in_t& in, awb_gain_t& gain)
{
    // Stored before the branch, because the steps read both gains from the handle rather than from
    // the input.
    handle.pref.ori_gain = in.awb_gain;
    handle.pref.ref_gain = in.ref_gain;
    const bool face_detect = handle.windows.face_detect;
    // A face without any G has no usable R/G and B/G, so it is handled like a missing one.
    if (face_detect && handle.stats.average.rgb.g != 0) {
        gain = preferred_gain(handle, in);
        return;
    }
    // Outside video there is no earlier output to fade from, so the gain passes unchanged and the
    // held state is not touched.
    gain = handle.frame.temporal ? fpref_face_gone_proc(handle, in.awb_gain) : in.awb_gain;
    if (face_detect)
        AWB_LOG(handle.log, "[FacePref][%s] Face Area G is 0, entering face gone process\n", kPreference);
}

} // namespace awb
