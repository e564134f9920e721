#include "face/v1/preference/target.h"

#include <algorithm>

#include "runtime/chroma.h"

namespace awb {
namespace {

constexpr int32_t kHighestTableLv = (AWB_LV_CURVE_POINTS - 1) * AWB_LV_CURVE_STEP;
constexpr int32_t kLeastTargetSaturation = 1000;

int32_t unit_step(int32_t from, int32_t target)
{
    return from + (target > from ? 1 : 0) - (target < from ? 1 : 0);
}

bool has_zones(const awb_face_zones_t& zones)
{
    return (zones.scene_lv.low | zones.scene_lv.high | zones.hm_xr | zones.hm_xl | zones.ml_xr | zones.ml_xl |
            zones.y_up | zones.y_down) != 0;
}

int32_t blend_by_zones(const awb_face_zones_t& zones, awb_xy_t point, int32_t lv, const PerLight<int32_t>& values)
{
    const auto along_y = [&](int32_t upper, int32_t lower) {
        return awb_interp_linear(point.y, zones.y_up, zones.y_down, values[upper], values[lower]);
    };
    int32_t value = along_y(AWB_LIGHT_F, AWB_LIGHT_CWF);
    if (point.x > zones.hm_xl)
        value = awb_interp_linear(point.x, zones.hm_xr, zones.hm_xl, along_y(AWB_LIGHT_D, AWB_LIGHT_DF), value);
    else if (point.x < zones.ml_xr)
        value = awb_interp_linear(point.x, zones.ml_xr, zones.ml_xl, value, along_y(AWB_LIGHT_T, AWB_LIGHT_WF));
    return awb_interp_linear(lv, zones.scene_lv.low, zones.scene_lv.high, value, values[AWB_LIGHT_S]);
}

void update_gender(face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    FaceGenderState& gender = handle.pref.gender;
    const bool female = handle.windows.special_face;
    if (handle.frame.temporal)
        gender.prob = clamp_percent(gender.prob + (female ? 2 : -1));
    else
        gender.prob = female ? 100 : 0;

    const auto toward = [&](int32_t none, int32_t full) { return awb_interp_linear(gender.prob, 0, 100, none, full); };
    gender.offset = {toward(0, tuning.pref_gender_ofs.hue), toward(0, tuning.pref_gender_ofs.sat)};
    gender.ratio = toward(kRatioUnit, tuning.pref_gender_oversat);
}

/// The hue or the saturation that each light wants for a face of this level.
PerLight<int32_t> targets_at_level(const face_v1_handle_t& handle, int32_t awb_hue_sat_t::*quantity)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const auto& node = tuning.pref_g_node;
    const int32_t g = handle.stats.average.rgb.g;
    const int32_t lo = g >= node[1] * 16 ? 1 : 0;

    PerLight<int32_t> values{};
    for (int32_t light = handle.frame.first_light(); light < AWB_LIGHT_NUM; ++light) {
        const auto& tuned = tuning.pref_light_target[light];
        values[light] =
            awb_interp_linear(g, node[lo] * 16, node[lo + 1] * 16, tuned[lo].*quantity, tuned[lo + 1].*quantity);
    }
    return values;
}

awb_hue_sat_t reference_target(const face_v1_handle_t& handle)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const PerLight<int32_t> hues = targets_at_level(handle, &awb_hue_sat_t::hue);
    const PerLight<int32_t> sats = targets_at_level(handle, &awb_hue_sat_t::sat);

    awb_hue_sat_t target{blend_lights(handle, hues), blend_lights(handle, sats)};
    if (hues[AWB_LIGHT_STB] != 0 && sats[AWB_LIGHT_STB] != 0)
        target = {blend_strobe(handle, target.hue, hues), blend_strobe(handle, target.sat, sats)};
    if (tuning.pref_sat_target_en != 1)
        target.sat = 0;
    if (tuning.pref_gender_en != 1)
        return target;
    const awb_hue_sat_t offset = handle.pref.gender.offset;
    return {std::clamp(target.hue + offset.hue, kSkinHues.low, kSkinHues.high),
            std::clamp(target.sat + offset.sat, kLeastTargetSaturation, kFullSaturation)};
}

/// Without a tuned inertia the target still creeps, while the face follows at once.
void smooth_over_time(face_v1_handle_t& handle)
{
    FacePreferenceState& pref = handle.pref;
    FacePreferenceState::Previous& prev = pref.prev;
    const int32_t inertia = std::max(handle.settings.pref.pref_smooth, 0);
    const auto next_target = [&](int32_t awb_hue_sat_t::*quantity) {
        const int32_t wanted = pref.ref_target.*quantity;
        if (prev.target.*quantity == 0)
            return wanted;
        return inertia == 0 ? unit_step(pref.target.*quantity, wanted)
                            : follow_with_inertia(prev.target.*quantity, wanted, inertia);
    };
    const auto next_ratio = [&](int32_t previous, int32_t seen) {
        return previous == 0 ? seen : follow_with_inertia(previous, seen, inertia);
    };

    pref.target = {next_target(&awb_hue_sat_t::hue), next_target(&awb_hue_sat_t::sat)};
    pref.curr_face = look_of({next_ratio(prev.face.rg, pref.ori_face.rg), next_ratio(prev.face.bg, pref.ori_face.bg)});
    AWB_LOG(handle.log, "[FacePref][%s] TempoOriFace RG:%d BG:%d; FaceTempoTarget Hue:%d Sat:%d\n",
            "face_awb_v1_pref_pred_proc", prev.face.rg, prev.face.bg, prev.target.hue, prev.target.sat);
    prev = {.face = pref.curr_face.ratio, .target = pref.target, .lv = handle.frame.lv, .awb_gain = pref.ori_gain};
}

} // namespace

int32_t creep_toward(const FaceFrameInfo& frame, int32_t previous, int32_t target)
{
    return frame.temporal && previous != 0 ? unit_step(previous, target) : target;
}

int32_t follow_with_inertia(int32_t previous, int32_t target, int32_t weight)
{
    ScalarMean mean;
    mean.add(target);
    mean.add(previous, weight);
    return mean.value() != previous ? mean.value() : unit_step(previous, target);
}

FaceRatio fpref_calc_face_rgbr(const Rgb& color, const awb_gain_t& gain, const awb_gain_t& second_gain)
{
    const FaceRatio raw = ratio_of(color);
    const uint32_t green = gain.g != 0 ? gain.g : uint32_t{AWB_GAIN_UNIT};
    return {rescaled(rescaled(raw.rg, gain.r, green), second_gain.r, second_gain.g),
            rescaled(rescaled(raw.bg, gain.b, green), second_gain.b, second_gain.g)};
}

FaceLook look_of(FaceRatio ratio)
{
    const auto [hue, saturation] = awb_rgb_to_hue_sat({ratio.rg, kRatioUnit, ratio.bg});
    return {ratio, {hue, saturation}};
}

FaceLook look_under(const face_v1_handle_t& handle, const awb_gain_t& gain)
{
    return look_of(fpref_calc_face_rgbr(handle.stats.average.rgb, gain, handle.pref.ref_gain));
}

int32_t clamp_to_lv_tables(int32_t lv)
{
    return std::clamp(lv, 0, kHighestTableLv);
}

awb_face_zones_t ordered_zones(const awb_face_zones_t& tuned)
{
    awb_face_zones_t zones = tuned;
    zones.scene_lv = {clamp_to_lv_tables(tuned.scene_lv.low), clamp_to_lv_tables(tuned.scene_lv.high)};
    zones.hm_xl = std::min(zones.hm_xl, zones.hm_xr);
    zones.ml_xr = std::min(zones.ml_xr, zones.hm_xl);
    zones.ml_xl = std::min(zones.ml_xl, zones.ml_xr);
    zones.y_down = std::min(zones.y_down, zones.y_up);
    return zones;
}

int32_t blend_lights(const face_v1_handle_t& handle, const PerLight<int32_t>& values)
{
    if (const awb_face_zones_t zones = ordered_zones(handle.settings.pref.zones); has_zones(zones))
        return blend_by_zones(zones, handle.stats.average.xy, handle.frame.lv, values);
    ScalarMean mean;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        mean.add(values[light], handle.pref.light_prob[light]);
    return mean.value();
}

int32_t blend_strobe(const face_v1_handle_t& handle, int32_t value, const PerLight<int32_t>& values)
{
    // The probability is kept as 0 while the strobe is off.
    return awb_interp_linear(handle.pref.light_prob[AWB_LIGHT_STB], 0, 100, value, values[AWB_LIGHT_STB]);
}

void update_preference_target(face_v1_handle_t& handle)
{
    FacePreferenceState& pref = handle.pref;
    if (handle.settings.pref.pref_gender_en == 1)
        update_gender(handle);
    pref.ref_target = reference_target(handle);
    pref.ori_face = fpref_calc_face_rgbr(handle.stats.average.rgb, pref.ori_gain, pref.ref_gain);
    if (handle.frame.temporal) {
        smooth_over_time(handle);
    } else {
        pref.target = pref.ref_target;
        pref.curr_face = look_of(pref.ori_face);
    }
}

} // namespace awb
