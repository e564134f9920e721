#include "face/v2/estimate/result.h"

#include <cstdlib>

#include "face/v2/estimate/person.h"

namespace awb {
namespace {

int32_t cct_at(const face_config_t& config, awb_xy_t neutral)
{
    return config.cct_tbl ? awb_interp_cct_mired(config.cct_tbl->cct, config.cct_tbl->x, config.cct_ref, neutral.x) : 0;
}

face_v2_res_t combine_groups(const face_v2_handle_t& handle)
{
    face_v2_res_t result;
    RatioColorMean color;
    PairMean<awb_xy_t> face_xy;
    PairMean<awb_xy_t> neut_xy;
    ScalarMean stat_conf;
    ScalarMean backlight_conf;
    for (const face_v2_group_t& group : handle.grp_cur) {
        const int32_t weight = group.final_weight.value;
        if (weight == 0)
            continue;
        ++result.grp_cnt;
        result.valid_grp_cnt += group.count > 0;
        result.size_ratio += group.size_sum;
        color.add(group.estimate.color, weight);
        face_xy.add(group.smooth_face.value, weight);
        neut_xy.add(group.smooth_neut.value, weight);
        stat_conf.add(group.estimate.stat_conf, weight);
        backlight_conf.add(group.backlight_conf, weight);
    }
    if (result.grp_cnt > 0) {
        const awb_xy_t neutral = neut_xy.value();
        result.estimate = {color.value(), face_xy.value(), neutral, awb_xy_to_gain(neutral, handle.config.rotation),
                           stat_conf.value()};
        result.backlight_conf = backlight_conf.value();
        result.cct = cct_at(handle.config, neutral);
    }
    return result;
}

void hold(face_v2_res_t& result, const face_v2_res_t& previous)
{
    result.estimate = previous.estimate;
    result.size_ratio = previous.size_ratio;
    result.backlight_conf = previous.backlight_conf;
}

MoveRule result_rule(const awb_faceawb_Param& tuning, int32_t min_step, int32_t max_step)
{
    return {{tuning.res_w_prev, tuning.res_w_cur}, min_step, max_step};
}

awb_xy_t red_and_blue(const awb_gain_t& gain)
{
    return {static_cast<int32_t>(gain.r), static_cast<int32_t>(gain.b)};
}

void smooth_estimate(const face_v2_handle_t& handle, face_v2_res_t& result)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    const face_v2_res_t& previous = handle.res_prev;
    if (handle.speed_flag && previous.final_conf != 0) {
        result.smooth_face = face_awb_v2_step_move(previous.smooth_face.value, result.estimate.face_xy,
                                                   result_rule(tuning, tuning.xy_step_min, tuning.xy_step_max));
        const auto [gain, steps] =
            face_awb_v2_step_move(red_and_blue(previous.smooth_gain.value), red_and_blue(result.estimate.gain),
                                  result_rule(tuning, tuning.gain_step_min, tuning.gain_step_max));
        result.smooth_gain = {make_gain(gain.x, AWB_GAIN_UNIT, gain.y), steps};
    } else {
        result.smooth_face = {result.estimate.face_xy};
        result.smooth_gain = {result.estimate.gain};
    }
    if (previous.final_conf > 0 || result.grp_cnt > 0) {
        result.smooth_neut = awb_gain_to_xy(result.smooth_gain.value, handle.config.rotation);
        result.smooth_cct = cct_at(handle.config, result.smooth_neut);
    }

    const awb_xy_t gain = red_and_blue(result.estimate.gain);
    const awb_xy_t lag = gain - red_and_blue(result.smooth_gain.value);
    result.gain_diff =
        static_cast<int32_t>(awb_dist_approx({}, {face_ratio(lag.x, gain.x), face_ratio(lag.y, gain.y)}));
}

void smooth_size_and_backlight(const face_v2_handle_t& handle, face_v2_res_t& result)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    const face_v2_res_t& previous = handle.res_prev;
    const auto follow = [&](const Smoothed<int32_t>& from, int32_t target, const MoveRule& rule) {
        return handle.speed_flag ? face_awb_v2_step_move(from.value, target, rule) : Smoothed<int32_t>{target};
    };
    const MoveRule for_sizes = result_rule(tuning, tuning.size_step_min, tuning.size_step_max);
    const MoveRule for_confidences = result_rule(tuning, tuning.conf_step_min, tuning.conf_step_max);
    result.size_conf = face_size_weight(tuning, result.size_ratio);
    result.smooth_size_ratio = follow(previous.smooth_size_ratio, result.size_ratio, for_sizes);
    result.smooth_size_conf = follow(previous.smooth_size_conf, result.size_conf, for_confidences);
    result.smooth_backlight_conf = follow(previous.smooth_backlight_conf, result.backlight_conf, for_confidences);
}

/// `calm` is what a frame adds when its gain stands still.
int32_t stable_stride(const face_v2_handle_t& handle, const face_v2_res_t& result, int32_t calm)
{
    const bool has_faces = result.valid_grp_cnt > 0;
    if (!handle.speed_flag)
        return has_faces ? kFaceUnit : -kFaceUnit;
    if (!has_faces)
        return -calm;
    if (handle.res_prev.final_conf == 0)
        return calm;
    return awb_interp_linear(result.smooth_gain.steps.taken, handle.tuning().stride_x0, handle.tuning().stride_x1, calm,
                             -calm);
}

void rate_stability(const face_v2_handle_t& handle, face_v2_res_t& result)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    const int32_t calm = awb_div_round(kFaceUnit, tuning.stable_div);
    const int32_t knots[] = {0, tuning.stable_x1 * calm, tuning.stable_x2 * calm, kFaceUnit};
    const int32_t values[] = {0, tuning.stable_y1, tuning.stable_y2, kFaceUnit};
    result.stable_stride = stable_stride(handle, result, calm);
    result.stable_score = std::clamp(handle.res_prev.stable_score + result.stable_stride, 0, kFaceUnit);
    result.stable_conf = four_knot_curve(result.stable_score, knots, values);
}

/// All zero once there is no confidence and none to come, so that the next face starts without a history.
face_v2_res_t form_result(const face_v2_handle_t& handle)
{
    face_v2_res_t result = combine_groups(handle);
    if (result.grp_cnt == 0 && handle.res_prev.final_conf > 0)
        hold(result, handle.res_prev);
    smooth_estimate(handle, result);
    smooth_size_and_backlight(handle, result);
    rate_stability(handle, result);

    result.target_conf = face_product(result.estimate.stat_conf, result.size_conf);
    result.final_conf = face_product(result.smooth_size_conf.value, result.estimate.stat_conf, result.stable_conf);
    result.conf_diff = std::abs(result.target_conf - result.final_conf);
    return result.target_conf == 0 && result.final_conf == 0 ? face_v2_res_t{} : result;
}

void log_result(const face_v2_handle_t& handle)
{
    const face_v2_res_t& result = handle.res_cur;
    const SkinEstimate& estimate = result.estimate;
    AWB_LOG(handle.log,
            "[%d][%s] Group count (%d), valid group count (%d), size/stat/stable/target/final conf (%d, %d, %d, %d, "
            "%d), glevel (%d), stable_stride (%d), stable_score (%d), face xy (%d, %d), smooth face xy (%d, %d), "
            "target/original/final face step (%d, %d, %d), neutral xy (%d, %d), smooth neutral xy (%d, %d), "
            "gain (%d, %d), smooth gain (%d, %d), target/original/final gain step (%d, %d, %d), size ratio (%d), "
            "smooth size ratio (%d), target/original/final size ratio step (%d, %d, %d), size conf (%d), "
            "smooth size conf (%d), target/original/final size conf step (%d, %d, %d), backlight conf (%d), "
            "smooth backlight conf (%d), target/original/final backlight step (%d, %d, %d), "
            "smooth gain/conf ratio (%d, %d)\n",
            handle.sensor_idx, "face_awb_v2_calc_result", result.grp_cnt, result.valid_grp_cnt,
            result.smooth_size_conf.value, estimate.stat_conf, result.stable_conf, result.target_conf,
            result.final_conf, estimate.color.glevel, result.stable_stride, result.stable_score, estimate.face_xy.x,
            estimate.face_xy.y, result.smooth_face.value.x, result.smooth_face.value.y,
            AWB_MOVE_STEPS(result.smooth_face.steps), estimate.neut_xy.x, estimate.neut_xy.y, result.smooth_neut.x,
            result.smooth_neut.y, estimate.gain.r, estimate.gain.b, result.smooth_gain.value.r,
            result.smooth_gain.value.b, AWB_MOVE_STEPS(result.smooth_gain.steps), result.size_ratio,
            result.smooth_size_ratio.value, AWB_MOVE_STEPS(result.smooth_size_ratio.steps), result.size_conf,
            result.smooth_size_conf.value, AWB_MOVE_STEPS(result.smooth_size_conf.steps), result.backlight_conf,
            result.smooth_backlight_conf.value, AWB_MOVE_STEPS(result.smooth_backlight_conf.steps), result.gain_diff,
            result.conf_diff);
}

} // namespace

void face_awb_v2_calc_result(face_v2_handle_t& handle)
{
    handle.res_cur = form_result(handle);
    log_result(handle);
    face_awb_v2_set_pd_info(handle);
    face_awb_v2_calc_pd_conf(handle);
}

} // namespace awb
