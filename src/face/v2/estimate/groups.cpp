/*
 * Forms each group in four steps: it averages the faces that belong to it, predicts a neutral from
 * the mean colour, moves the smoothed points towards the new ones, and derives a weight that is
 * smoothed as well. The history comes from grp_prev, so face_awb_v2_calc_stat must have rolled the
 * groups and weighed the faces earlier in the same frame. Group 0 takes all weighted faces when
 * the reference does not go by race; otherwise faces are spread by race. A group whose weight
 * reaches 0 is reset and starts afresh.
 */
#include "face/v2/estimate/groups.h"

#include "face/v2/estimate/neutral.h"

namespace awb {
namespace {

bool by_race(const awb_faceawb_Param& tuning)
{
    return tuning.ref_type == AWB_FACE_REF_BY_RACE;
}

/// The weighted means of the faces that belong to a group.
face_v2_group_t gather_faces(face_v2_handle_t& handle, int32_t index)
{
    // Group 0 stands for no race and group n for race n - 1, so group 3 holds race 2.
    face_v2_group_t group{.race_idx = index == 0 ? AWB_FACE_RACE_NONE : index - 1};
    RatioColorMean color;
    ScalarMean race_conf;
    ScalarMean stat_conf;
    ScalarMean backlight_conf;
    for (face_v2_face_t& face : handle.faces()) {
        // A face of weight 0 would not change the means, but it would still raise the count and
        // the size sum, so it is skipped.
        if (face.final_weight == 0 || index != (by_race(handle.tuning()) ? group_of_race(face.race_idx) : 0))
            continue;
        face.group_idx = index;
        ++group.count;
        // Sizes are added without weights: two faces of size 100 make the group as large as one of
        // 200.
        group.size_sum += face.size_ratio;
        color.add(face.color, face.final_weight);
        race_conf.add(face.race_conf, face.final_weight);
        stat_conf.add(face.stat_conf, face.final_weight);
        backlight_conf.add(face.backlight_conf, face.final_weight);
    }
    group.race_conf = by_race(handle.tuning()) ? race_conf.value() : 0;
    group.estimate = {.color = color.value(), .stat_conf = stat_conf.value()};
    group.backlight_conf = backlight_conf.value();
    return group;
}

// The lookup is done once, on the group's mean colour, and not averaged from lookups per face.
void predict(const face_v2_handle_t& handle, face_v2_group_t& group)
{
    SkinEstimate& estimate = group.estimate;
    estimate.face_xy = estimate.color.point(handle.config.rotation);
    group.lut_eval = face_awb_v2_eval_lut(handle, estimate.face_xy, group.race_idx, group.race_conf);
    estimate.neut_xy = group.lut_eval.neutral;
    estimate.gain = awb_xy_to_gain(estimate.neut_xy, handle.config.rotation);
}

void smooth_points(const face_v2_handle_t& handle, int32_t index, face_v2_group_t& group)
{
    const face_v2_group_t& previous = handle.grp_prev[index];
    // Without a previous weight there is no point to move from, and smoothing would creep in from
    // zero. The first estimate is taken as it is.
    if (!handle.speed_flag || previous.final_weight.value == 0) {
        group.smooth_face = {group.estimate.face_xy};
        group.smooth_neut = {group.estimate.neut_xy};
        return;
    }
    const MoveRule rule{handle.tuning().grp_w[index], handle.tuning().xy_step_min, handle.tuning().xy_step_max};
    group.smooth_face = face_awb_v2_step_move(previous.smooth_face.value, group.estimate.face_xy, rule);
    // Face and neutral each move from their own previous point, so the smoothed neutral need not
    // be what the tables give for the smoothed face.
    group.smooth_neut = face_awb_v2_step_move(previous.smooth_neut.value, group.estimate.neut_xy, rule);
}

void weigh(const face_v2_handle_t& handle, int32_t index, face_v2_group_t& group)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    group.size_weight = face_size_weight(tuning, group.size_sum);
    // Group 0 carries AWB_FACE_RACE_NONE, which must not be used as an index into race_weight.
    group.race_weight = by_race(tuning) && index != 0 ? tuning.race_weight[group.race_idx] : kFaceUnit;
    // Uses the smoothed neutral, so smooth_points has to run before this.
    group.chroma_weight = face_chroma_weight(tuning, group.smooth_neut.value);
    group.target_weight = face_product(face_product(group.race_weight, group.size_weight), group.chroma_weight);

    // The same group weight as for the points, but with step limits of its own, because this moves
    // a weight and not a coordinate.
    const MoveRule rule{tuning.grp_w[index], tuning.conf_step_min, tuning.conf_step_max};
    group.final_weight =
        handle.speed_flag ? face_awb_v2_step_move(handle.grp_prev[index].final_weight.value, group.target_weight, rule)
                          : Smoothed<int32_t>{group.target_weight};
}

/// All zero for a group without weight.
face_v2_group_t form_group(face_v2_handle_t& handle, int32_t index)
{
    const face_v2_group_t& previous = handle.grp_prev[index];
    face_v2_group_t group = gather_faces(handle, index);
    if (group.count > 0) {
        predict(handle, group);
    } else if (previous.final_weight.value > 0) {
        // The group lives on without faces. The old unsmoothed estimate stays the target of the
        // smoothed points, while count and size_sum are 0, so the size weight is that of an empty
        // group.
        group.race_conf = previous.race_conf;
        group.estimate = previous.estimate;
    } else {
        return {};
    }
    smooth_points(handle, index, group);
    weigh(handle, index, group);
    // Resetting the group also leaves weight 0 as its history. In the next frame that ends the
    // carrying over, and a returning face starts without smoothing.
    if (group.final_weight.value < 1)
        return {};
    // Made from the smoothed neutral, whereas estimate.gain comes from the unsmoothed one.
    group.smooth_gain = awb_xy_to_gain(group.smooth_neut.value, handle.config.rotation);
    return group;
}

void log_group(const face_v2_handle_t& handle, int32_t index)
{
    const face_v2_group_t& group = handle.grp_cur[index];
    const SkinEstimate& estimate = group.estimate;
    AWB_LOG(handle.log,
            "[%d][%s] Group (%d), valid face count (%d), race/stat conf (%d, %d), "
            "size/race/chroma/target/final weight (%d, %d, %d, %d, %d), target weight (%d), final weight (%d), "
            "target/original/final weight step (%d, %d, %d), face xy (%d, %d), smooth face xy (%d, %d), "
            "target/original/final face step (%d, %d, %d), neutral xy (%d, %d), smooth neutral xy (%d, %d), "
            "target/original/final neut step (%d, %d, %d), \ngain (%d, %d), smooth gain (%d, %d), ",
            handle.sensor_idx, "face_awb_v2_pred_neut", index, group.count, group.race_conf, estimate.stat_conf,
            group.size_weight, group.race_weight, group.chroma_weight, group.target_weight, group.final_weight.value,
            group.target_weight, group.final_weight.value, AWB_MOVE_STEPS(group.final_weight.steps), estimate.face_xy.x,
            estimate.face_xy.y, group.smooth_face.value.x, group.smooth_face.value.y,
            AWB_MOVE_STEPS(group.smooth_face.steps), estimate.neut_xy.x, estimate.neut_xy.y, group.smooth_neut.value.x,
            group.smooth_neut.value.y, AWB_MOVE_STEPS(group.smooth_neut.steps), estimate.gain.r, estimate.gain.b,
            group.smooth_gain.r, group.smooth_gain.b);
}

} // namespace

void face_awb_v2_pred_neut(face_v2_handle_t& handle)
{
    for (int32_t index = 0; index < AWB_FACE_GROUPS; ++index) {
        handle.grp_cur[index] = form_group(handle, index);
        log_group(handle, index);
    }
}

} // namespace awb
