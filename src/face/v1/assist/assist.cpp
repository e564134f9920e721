#include "face/v1/assist/assist.h"

#include <algorithm>
#include <cstdlib>

#include "face/v1/assist/confidence.h"
#include "face/v1/assist/face_list.h"
#include "face/v1/assist/prediction.h"
#include "face/v1/assist/stability.h"

namespace awb {
namespace {

constexpr int32_t kNotAsked = 65535;

awb_xy_t smoothed_face_xy(const face_v1_handle_t& handle)
{
    const awb_xy_t previous = handle.ast.prev.face_xy;
    if (!handle.frame.temporal || previous.x == 0 || previous.y == 0)
        return handle.ast.face_xy_orig;
    PairMean<awb_xy_t> mean;
    mean.add(handle.ast.face_xy_orig);
    mean.add(previous, std::max(handle.settings.ast.ast_xy_smooth, 0));
    return mean.value();
}

void begin_frame(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    std::fill_n(ast.calcp3_dist.begin(), AWB_LIGHT_NUM, kNotAsked);
    ast.face_xy_orig = handle.stats.average.xy;
    ast.face_xy = smoothed_face_xy(handle);
    ast.size_ratio = handle.stats.average.size_ratio();
    AWB_LOG(handle.log, "[FaceAst-Size] size_ratio(%d)\n", ast.size_ratio);
    ast.ref_xy = {};
    ast.ref_wei = {};
    ast.pred = {};
}

void log_default_prediction(const face_v1_handle_t& handle)
{
    const FaceAssistState& ast = handle.ast;
    const faceast_pred_t& pred = ast.pred;
    const auto& weight = ast.ref_wei;
    AWB_LOG(handle.log,
            "[FaceAst-Target-Dft] OrigWeiFaceG(%d), PrevWeiFaceXY(%d, %d), OrigWeiFaceXY(%d, %d), "
            "SmoothWeiFaceXY(%d, %d), FaceTarget(%d, %d) TOL(%d), RefWei(%d, %d, %d, %d, %d, %d, %d), "
            "FinalNeutralXY(%d, %d), FacePredictGain(%d, %d, %d), NeutralRGB(%d, %d, %d)PredictorLight(%d), "
            "FaceShift(%d, %d)\n",
            handle.stats.average.rgb.g, ast.prev.face_xy.x, ast.prev.face_xy.y, ast.face_xy_orig.x, ast.face_xy_orig.y,
            ast.face_xy.x, ast.face_xy.y, pred.target.x, pred.target.y, pred.tol, weight[1], weight[2], weight[3],
            weight[4], weight[5], weight[6], weight[7], pred.neut.x, pred.neut.y, pred.gain.r, pred.gain.g, pred.gain.b,
            pred.rgb.r, pred.rgb.g, pred.rgb.b, pred.light, pred.shift.x, pred.shift.y);
}

/// For all faces together, from the lights.
bool predict_default(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    const int32_t g = handle.stats.average.rgb.g;
    if (g == 0) {
        AWB_LOG(handle.log, "[FaceAst-Target] Statistic error! (%d)\n", g);
        return false;
    }

    ast.ref_xy = reference_skin_points(handle, g);
    const FaceLightWeights weighing = weigh_lights(handle, ast.face_xy, ast.ref_xy);
    ast.nearest = weighing.nearest.value_or(ast.nearest);
    if (!weighing.weights) {
        AWB_LOG(handle.log, "[FaceAst-Target-Dft] Get weight error!\n");
        return false;
    }
    ast.ref_wei = *weighing.weights;

    const auto prediction = faceast_predict_neutral(handle, ast.face_xy, g, ast.ref_xy, ast.ref_wei);
    if (!prediction) {
        AWB_LOG(handle.log, "[FaceAst-Target-Dft] Get predict data error!\n");
        return false;
    }
    ast.pred = *prediction;
    log_default_prediction(handle);
    return true;
}

bool predict(face_v1_handle_t& handle)
{
    if (!predict_default(handle) || (handle.settings.race_mode() && !predict_from_face_list(handle)))
        return false;
    const faceast_pred_t& pred = handle.ast.pred;
    AWB_LOG(handle.log,
            "[FaceAst-Target-Final] FinalNeutXY(%d, %d), PredGain(%d, %d, %d), NeutRGB(%d, %d, %d), PredLight(%d), "
            "FaceShift(%d, %d)\n",
            pred.neut.x, pred.neut.y, pred.gain.r, pred.gain.g, pred.gain.b, pred.rgb.r, pred.rgb.g, pred.rgb.b,
            pred.light, pred.shift.x, pred.shift.y);
    return true;
}

void smooth_face_gain(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    const awb_gain_t& previous = ast.prev.gain;
    const awb_gain_t& target = ast.pred.gain;
    awb_gain_t& gain = ast.face_gain;
    if (settles_at_once(handle))
        gain = target;
    else if ((ast.stability.status & kFaceJustAppeared) != 0)
        gain = {};
    else
        gain = handle.settings.ast_smoothing.approach(previous, target);
    AWB_LOG(handle.log, "[%d][FaceAst-FaceGain] Prev(%d, %d, %d), Curr(%d, %d, %d), FaceGain(%d, %d, %d) \n",
            handle.sensor_idx, previous.r, previous.g, previous.b, target.r, target.g, target.b, gain.r, gain.g,
            gain.b);

    const auto lag = [](int32_t wanted, int32_t reached) { return rescaled(wanted - reached, 100, wanted); };
    ast.gain_smooth_ratio = static_cast<int32_t>(awb_dist_approx({}, {lag(target.r, gain.r), lag(target.b, gain.b)}));
    AWB_LOG(handle.log, "[FaceAst-Smooth] TargetGain(%d, %d), SmoothedGain(%d, %d), GainSmoothRatio(%d)\n", target.r,
            target.b, gain.r, gain.b, ast.gain_smooth_ratio);
}

void end_frame(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    ast.prev = {
        .face_detect = true, .face_xy = ast.face_xy, .light = ast.pred.light, .gain = ast.pred.gain, .conf = ast.conf};
    ast.prev_lv = handle.frame.lv;
    ast.face_gone = false;
}

bool may_hold(const face_v1_handle_t& handle)
{
    const FaceAssistState& ast = handle.ast;
    if (!handle.frame.temporal) {
        AWB_LOG(handle.log, "[FastGone] Reset face-AWB b'cz of one-shot mode \n");
        return false;
    }
    if (const int32_t limit = handle.settings.gone_lv_limit(); std::abs(handle.frame.lv - ast.prev_lv) > limit) {
        AWB_LOG(handle.log, "[FastGone] Face Scene Change! LV Prev:%d Curr:%d Thr:%d\n", ast.prev_lv, handle.frame.lv,
                limit);
        return false;
    }
    if (has_all_channels(ast.saved_face_gain))
        return true;
    if (ast.prev.gain.r == 0)
        AWB_LOG(handle.log, "[FastGone] rPrevTarget RGain is 0.\n");
    if (ast.prev.gain.g == 0)
        AWB_LOG(handle.log, "[FastGone] rPrevTarget GGain is 0.\n");
    if (ast.prev.gain.b == 0)
        AWB_LOG(handle.log, "[FastGone] rPrevTarget BGain is 0.\n");
    return false;
}

/// Gives the last result again with less confidence; false once none is left.
bool hold_last_result(face_v1_handle_t& handle)
{
    FaceAssistState& ast = handle.ast;
    const int32_t confidence_left = fade_held_confidence(handle);
    if (confidence_left > 0) {
        ast.pred.neut = ast.tempo.neut_xy;
        ast.pred.light = ast.prev.light;
        ast.pred.gain = ast.prev.gain;
        ast.conf = ast.prev.conf;
        ast.face_gain = ast.saved_face_gain;
        ast.face_gone = true;
        ast.prev_lv = handle.frame.lv;
        AWB_LOG(handle.log, "[Fast-Restore] calcNeutralXY(%d, %d) \n", ast.pred.neut.x, ast.pred.neut.y);
    }
    AWB_LOG(handle.log, "[FastGone] Portrait - portrait_frm_cnt(%d), isDelay(%d), SumProb(%d), reset(%d)\n", 0, 0,
            confidence_left, confidence_left <= 0);
    return confidence_left > 0;
}

void handle_face_gone(face_v1_handle_t& handle)
{
    if (!may_hold(handle) || !hold_last_result(handle))
        fast_reset_buf_queue(handle);
}

} // namespace

FaceStatus faceast_run(face_v1_handle_t& handle)
{
    handle.list.clear();
    if (!handle.ast.face_detect) {
        handle_face_gone(handle);
        return kFaceOk;
    }

    begin_frame(handle);
    if (!predict(handle)) {
        handle_face_gone(handle);
        return kFaceNoStatistics;
    }
    check_face_stability(handle);
    rate_face_prediction(handle);
    smooth_face_gain(handle);
    remember_face_frame(handle);
    end_frame(handle);
    return kFaceOk;
}

void fast_reset_buf_queue(face_v1_handle_t& handle)
{
    handle.ast = {.prev_lv = handle.frame.lv};
    handle.list.clear();
    AWB_LOG(handle.log, "[%s] -\n", __func__);
}

void faceast_calc_p3(face_v1_handle_t& handle, const face_p3_query_t& query, face_p3_result_t& result)
{
    FaceAssistState& ast = handle.ast;
    const bool is_light = query.light >= 0 && query.light < AWB_LIGHT_NUM;
    const int32_t bucket = is_light ? query.light : AWB_LIGHT_NONNEU;
    if (!ast.enable) {
        result = {.p3 = 0, .share = is_light ? 100 : result.share};
        return;
    }

    const awb_xy_t neutral = ast.pred.neut - query.offset;
    const awb_xy_t apart = query.light_xy - neutral;
    const int64_t squared =
        int64_t{apart.x} * apart.x + ((int64_t{apart.y} * apart.y * handle.settings.ast_calcp3_y_wei) >> 7);
    const int32_t distance = awb_isqrt(static_cast<int32_t>(std::min<int64_t>(squared, INT32_MAX)));
    const auto [share, strength] = share_kept_by_light(handle.settings.ast, ast.conf.p[bucket], distance);

    ast.calcp3_dist[bucket] = distance;
    (is_light ? result.share : ast.calcp3_nonneu_share) = share;
    result.p3 = clamp_percent(rescaled(query.p3, 100 - share, 100));
    AWB_LOG(handle.log,
            "[FaceAst-CalcP3] Light(%d), P3(%d), LightXY(%d, %d), NeutralXY(%d, %d), distance(%d), Strength(%d) \n",
            query.light, share, query.light_xy.x, query.light_xy.y, neutral.x, neutral.y, distance, strength);
}

} // namespace awb
