/*
 * Starts a frame by making the current groups and result the previous ones, then measures and
 * grades each face, or replays recorded faces when the simulation record is valid. Measuring gives
 * a colour and block counts; from these come confidences, which say how far the colour can be
 * relied on, and weights, which say how much the face counts in its group. A face whose final
 * weight is 0 is left out when groups are formed. Confidences and weights use 1024 for 1.0.
 */
#include "face/v2/estimate/faces.h"

#include <utility>

#include "face/v2/estimate/measure.h"
#include "face/v2/estimate/neutral.h"
#include "face/v2/input/replay.h"

namespace awb {
namespace {

/// By the bright background's share of a face's widened box.
constexpr int32_t kBacklightKnots[] = {0, 20, 200, kFaceUnit};
// No backlight up to about 2 % of the box, full backlight from about 20 %. In between it rises
// linearly: a share of 110 gives (110 - 20) * 1024 / 180 = 512.
constexpr int32_t kBacklightValues[] = {0, 0, kFaceUnit, kFaceUnit};

// Belongs once at the start of a frame. A second call would move the emptied groups into grp_prev,
// and the smoothing would lose its history.
void face_awb_v2_roll_state(face_v2_handle_t& handle)
{
    handle.grp_prev = std::exchange(handle.grp_cur, {});
    handle.res_prev = std::exchange(handle.res_cur, {});
    // Skin blocks are added to the map's counts, so it must start each frame at 0. It becomes
    // valid again once a segmented face has been measured.
    if (handle.excl_map_en) {
        handle.excl_map_valid = false;
        std::ranges::fill(handle.excl_map, 0);
    }
}

// A plain box brings no confidence of its own and counts in full.
int32_t input_confidence(const awb_faceawb_Param& tuning, const face_v2_face_t& face)
{
    switch (face.proc_type) {
    case kProcAifa:
        return four_knot_curve(face.aifa_conf, tuning.aifa_conf_x, tuning.aifa_conf_y);
    case kProcLandmarks:
        return four_knot_curve(face.lm_conf, tuning.lm_conf_x, tuning.lm_conf_y);
    default:
        return kFaceUnit;
    }
}

void rate_measurement(const awb_faceawb_Param& tuning, face_v2_face_t& face)
{
    // With 30 blocks kept in a box of 40, the ratio is 768 and its inverse 256.
    const int32_t blk_ratio = face_ratio(face.blk_count, face.box_area);
    face.blk_ratio_inv = kFaceUnit - blk_ratio;
    face.input_conf = input_confidence(tuning, face);
    // In mode 0 the var_conf curve is fed with the share of blocks not kept, and the variance has
    // no say. In other modes the variance and the kept share each have their own curve.
    if (tuning.conf_mode == 0) {
        face.variance_conf = kFaceUnit;
        face.ratio_conf = four_knot_curve(face.blk_ratio_inv, tuning.var_conf_x, tuning.var_conf_y);
    } else {
        face.variance_conf = four_knot_curve(face.variance, tuning.var_conf_x, tuning.var_conf_y);
        face.ratio_conf = four_knot_curve(blk_ratio, tuning.ratio_conf_x, tuning.ratio_conf_y);
    }
    face.stat_conf = face_product(face.input_conf, face.ratio_conf, face.variance_conf);
    face.backlight_conf = four_knot_curve(face.background.bright_bg_ratio, kBacklightKnots, kBacklightValues);
}

void weigh(const face_v2_handle_t& handle, face_v2_face_t& face)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    // This neutral serves just to find the face's chroma weight. The group predicts its own from
    // the mean colour of its faces.
    const awb_xy_t neutral = face_awb_v2_eval_lut(handle, face.face_xy, face.race_idx, face.race_conf).neutral;
    // The share is of the whole grid, not of the box: 1200 of 4800 blocks give 256.
    face.size_ratio = face_ratio(tuning.size_by_count ? face.blk_count : face.box_area, handle.config.win_count());
    face.size_weight = face_size_weight(tuning, face.size_ratio);
    face.proc_weight = tuning.proc_weight[face.proc_type];
    face.chroma_weight = face_chroma_weight(tuning, neutral);
    // Each product rounds down, so small weights can vanish: 30 times 30 gives 900 >> 10 = 0, and
    // the face then joins no group.
    face.final_weight = face_product(face_product(face.proc_weight, face.size_weight), face.chroma_weight);
}

void log_face(const face_v2_handle_t& handle, uint32_t index)
{
    const face_v2_face_t& face = handle.face[index];
    AWB_LOG(handle.log,
            "[%d][%s] Face (%d), proc type (%d), proc status (%d), group idx (%d), race idx (%d), race conf (%d), "
            "glevel (%d), color ratio (%d, %d), variance(%d), landmark/aifa conf (%d, %d), "
            "input/variance/ratio/stat conf (%d, %d, %d, %d), size/proc/chroma/final weight (%d, %d, %d, %d)\n",
            handle.sensor_idx, "face_awb_v2_calc_stat", index, face.proc_type, face.proc_status, face.group_idx,
            face.race_idx, face.race_conf, face.color.glevel, face.color.rg_ratio, face.color.bg_ratio, face.variance,
            face.lm_conf, face.aifa_conf, face.input_conf, face.variance_conf, face.ratio_conf, face.stat_conf,
            face.size_weight, face.proc_weight, face.chroma_weight, face.final_weight);
}

/// A face that cannot be measured keeps the grades that it had.
void measure_and_grade(face_v2_handle_t& handle, face_v2_face_t& face)
{
    measure_face(handle, face);
    if (face.proc_status != kProcMeasured)
        return;
    rate_measurement(handle.tuning(), face);
    weigh(handle, face);
}

} // namespace

void face_awb_v2_calc_stat(face_v2_handle_t& handle)
{
    // Must precede the measuring, which counts into the exclusion map cleared here.
    face_awb_v2_roll_state(handle);
    if (handle.pd_info.sim_valid) {
        replay_faces(handle);
    } else {
        for (face_v2_face_t& face : handle.faces())
            measure_and_grade(handle, face);
    }
    for (uint32_t i = 0; i < handle.face_num; ++i) {
        if (handle.face[i].proc_status == kProcMeasured)
            log_face(handle, i);
    }
}

} // namespace awb
