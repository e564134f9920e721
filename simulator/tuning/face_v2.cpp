/*
 * Lets a face decide the gain in `tuning.normal2`: LUTs lead from a skin colour to the grey under
 * the same light, and predictor 1 offers the resulting gain ahead of the grey world of predictor
 * 0. It builds on `tune_second_generation`, which must run first, because that call claims LUT 0
 * and would otherwise set the predictor levels back. Each run appends new LUTs to the group.
 */
#include "simulator/tuning/face_v2.h"

#include <algorithm>

#include "simulator/tuning/gen2.h"

namespace sim {
namespace {

using Group = config::awb_groupnormal2_Param;

constexpr std::uint16_t kFull = 1024;

/// A change of light moves skin and grey alike, and so do the LUTs beyond their keys. One node is therefore enough.
awb_face_lut_pair_t skin_to_grey(Group& group, const Calibration& calibration, const Surface& skin)
{
    const awb_xy_t face = calibration.point(calibration.sensor.see(skin, Light::kD65));
    const awb_xy_t grey = calibration.point(Light::kD65);
    // Both LUTs have the same face point as their key, Y outermost and then X. The first holds the
    // X of the grey and the second its Y.
    const auto node = [&](float value) {
        return add_lut(group, Table3d{{face.y, Table2d{{face.x, Curve{{0, value}}}}}});
    };
    return {node(grey.x), node(grey.y)};
}

void tune_neutral(Group& group, const Calibration& calibration)
{
    awb_faceawb_Param& face = group.faceawb;
    face.ref_type = AWB_FACE_REF_BY_RACE;
    face.lut_out_mode = AWB_FACE_LUT_XY;
    // `skin_to_grey` runs once here, so all entries share one pair of LUTs.
    fill(face.lut_id_s0, skin_to_grey(group, calibration, kLightSkin));
    // Races start at entry 1, so race 3 has entry 4. This must follow the fill and precede the
    // copy to `lut_id_s1`.
    face.lut_id_s0[1 + kDarkSkinRace] = skin_to_grey(group, calibration, kDarkSkin);
    std::ranges::copy(face.lut_id_s0, face.lut_id_s1);
    fill(face.race_weight, kFull);
    fill(face.race_conf_x1, kFull);
    fill(face.race_conf_y1, kFull);
}

void tune_confidence(awb_faceawb_Param& face)
{
    fill(face.proc_weight, kFull);
    fill(face.lm_conf_y, kFull);
    fill(face.var_conf_y, kFull);
    fill(face.aifa_conf_y, kFull);
    // Sizes are in 1024ths of the frame: 32 is a thirty-second and already gets the full weight.
    std::ranges::copy(std::to_array({0, 32, 512, 1024}), face.size_w_x);
    std::ranges::copy(std::to_array({0, 1024, 1024, 1024}), face.size_w_y);
}

void tune_smoothing(awb_faceawb_Param& face)
{
    face.stable_div = face.stable_x1 = face.stable_x2 = 8;
    face.stable_y1 = face.stable_y2 = kFull;
    face.stride_x0 = 10;
    face.stride_x1 = 50;
    face.res_w_prev = 3;
    face.res_w_cur = 1;
    fill(face.grp_w, awb_face_smooth_weights_t{3, 1});
}

} // namespace

void tune_face_v2(Tuning& tuning, const Sensor& sensor)
{
    Group& group = tuning.normal2;
    // This replaces the whole record, so it has to come before the helpers that fill in the rest.
    group.faceawb = {.enable = 1, .aifa_enable = 1, .center_ratio = 512, .box_blend_w = 1, .center_blend_w = 3};
    tune_neutral(group, Calibration(sensor));
    tune_confidence(group.faceawb);
    tune_smoothing(group.faceawb);

    awb2_ig_param_t& predictor = group.integrator.predictors[1];
    // Scales the face confidence to the range of a predictor: 512 of 1024 becomes 0.5.
    predictor.conf = confidence_from(add_lut(group, Curve{{0, 0}, {kFull, 1}}), AWB2_PROP_FACE_CONF);
    predictor.gain = gain_from_properties(AWB2_PROP_FACE_SMOOTH_GAIN_R, AWB2_PROP_FACE_SMOOTH_GAIN_B);
    set_predictor_levels(group, {{1}, {0}});
}

} // namespace sim
