#include "face/v1/assist/confidence.h"

#include <algorithm>
#include <cstdlib>

#include "face/v1/assist/prediction.h"
#include "face/v1/assist/stability.h"

namespace awb {
namespace {

/// 1.0 as the product of two percentages.
constexpr int32_t kSquaredPercent = 100 * 100;

struct Smoothed {
    int32_t value;
    int32_t target;

    int32_t lag() const { return std::abs(target - value); }
};

/// Falls at about half the speed at which it rises, so that a face that turns away for a moment keeps its say.
Smoothed size_confidence(const face_v1_handle_t& handle)
{
    const int32_t previous = handle.ast.prev.conf.p0;
    const int32_t target = clamp_percent(ramp_at(handle.settings.ast.ast_p0_curve, handle.ast.size_ratio));
    const bool at_once = settles_at_once(handle);
    FaceSmoothing smoothing = handle.settings.ast_smoothing;
    if (!at_once && target < previous)
        smoothing.speed = std::min(smoothing.speed, smoothing.speed / 2 + 1);

    const int32_t p0 = at_once ? target : smoothing.approach(previous, target);
    AWB_LOG(handle.log, "[FaceAst-P0] Target(%d), Tempo(%d), Curr(%d), speed(%d, %d)\n", target, previous, p0,
            handle.settings.ast_smoothing.speed, smoothing.speed);
    return {p0, target};
}

PerLightBucket light_value_confidence(const face_v1_handle_t& handle)
{
    const awb_faceast_Param& ast = handle.settings.ast;
    const int32_t lv = handle.frame.lv;
    PerLightBucket p1{};
    for (int32_t light = handle.frame.first_light(); light < AWB_LIGHT_NUM; ++light) {
        p1[light] = awb_interp_uniform_table(lv, ast.ast_p1_tab[light], AWB_LV_CURVE_STEP);
        AWB_LOG(handle.log, "[FaceAst-P1] Light(%d), LV(%d), P1(%d)\n", light, lv, p1[light]);
    }
    p1[AWB_LIGHT_NONNEU] = awb_interp_uniform_table(lv, ast.ast_p1_nonneu_tab, AWB_LV_CURVE_STEP);
    return p1;
}

int32_t neutral_shift_confidence(const face_v1_handle_t& handle)
{
    const faceast_pred_t& pred = handle.ast.pred;
    const int32_t weight = shift_weight(handle.settings, pred.light, pred.neut.x, pred.shift.y);
    const int32_t p2 = shift_confidence(weight);
    AWB_LOG(handle.log, "[FaceAst-P2] ShiftY(%d), shift_weight(%d), P2(%d)\n", pred.shift.y, weight, p2);
    return p2;
}

int32_t stability_confidence(const face_v1_handle_t& handle)
{
    const int32_t count = handle.ast.stability.stable_cnt;
    const int32_t limited = awb_clamp(count, 0, handle.settings.stable_conf_hi_thr());
    const int32_t p3 = ramp_at(handle.settings.ast.ast_p3_curve, limited);
    AWB_LOG(handle.log, "[FaceAst-P3] stable_cnt(%d->%d), P3(%d)\n", count, limited, p3);
    return p3;
}

Smoothed color_ratio_confidence(const face_v1_handle_t& handle)
{
    const FaceSmoothing& smoothing = handle.settings.ast_smoothing;
    const int32_t previous = handle.ast.prev.conf.p4;
    const int32_t target = ramp_at(handle.settings.ast.ast_p4_curve, handle.stats.average.color_ratio);
    const int32_t p4 = settles_at_once(handle) ? target : smoothing.approach(previous, target);
    AWB_LOG(handle.log, "[FaceAst-P4] Target(%d), Tempo(%d), Curr(%d), speed(%d)\n", target, previous, p4,
            smoothing.speed);
    return {p4, target};
}

int32_t neutral_x_confidence(const face_v1_handle_t& handle)
{
    const awb_faceast_Param& ast = handle.settings.ast;
    if (ast.ast_p5_en == 0)
        return 100;
    const int32_t p5 = awb_interp_sorted_table(handle.ast.pred.neut.x, ast.ast_p5_x, ast.ast_p5_val);
    AWB_LOG(handle.log, "[FaceAst-P5] neut_x(%d), P5(%d)\n", handle.ast.pred.neut.x, p5);
    return p5;
}

void log_per_light(const Logger& log, const PerLightBucket& p1, const PerLightBucket& p)
{
    AWB_LOG(log,
            "[FaceAst-Conf]      STB  T  WF  F  CWF  D   S   DF  NonNeu\n"
            "[FaceAst-Conf] P1 - %d, %d, %d, %d, %d, %d, %d, %d    %d\n"
            "[FaceAst-Conf] P  - %d, %d, %d, %d, %d, %d, %d, %d    %d\n",
            p1[0], p1[1], p1[2], p1[3], p1[4], p1[5], p1[6], p1[7], p1[8], p[0], p[1], p[2], p[3], p[4], p[5], p[6],
            p[7], p[8]);
}

} // namespace

void rate_face_prediction(face_v1_handle_t& handle)
{
    const Smoothed p0 = size_confidence(handle);
    const PerLightBucket p1 = light_value_confidence(handle);
    const int32_t p2 = neutral_shift_confidence(handle);
    const Smoothed p3{.value = stability_confidence(handle), .target = 100};
    const Smoothed p4 = color_ratio_confidence(handle);

    const int32_t product = rescaled(p0.value * p2, p3.value * p4.value, kSquaredPercent);
    const int32_t overall = rescaled(product, neutral_x_confidence(handle), 100);
    faceast_conf_t& conf = handle.ast.conf = {.p0 = p0.value, .p1 = p1, .p2 = p2, .p3 = p3.value, .p4 = p4.value};
    std::ranges::transform(p1, conf.p.begin(), [&](int32_t own) { return rescaled(own, overall, kSquaredPercent); });

    handle.ast.conf_smooth_ratio = p0.lag() + p3.lag() + p4.lag();
    AWB_LOG(handle.log,
            "[FaceAst-Conf] P0(%d), OneShotP0(%d), P2(%d), P3(%d), OneShotP3(%d), P4(%d), OneShotP4(%d), "
            "ConfSmoothRatio(%d)\n",
            p0.value, p0.target, p2, p3.value, p3.target, p4.value, p4.target, handle.ast.conf_smooth_ratio);
    log_per_light(handle.log, conf.p1, conf.p);
}

int32_t fade_held_confidence(face_v1_handle_t& handle)
{
    faceast_conf_t& held = handle.ast.prev.conf;
    int32_t& stable_cnt = handle.ast.stability.stable_cnt;
    stable_cnt -= stable_cnt > 0 ? 1 : 0;
    held.p3 = stability_confidence(handle);

    int32_t sum = 0;
    for (int32_t light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light) {
        held.p[light] = handle.settings.ast_smoothing.faded(held.p[light], handle.settings.pref.ast_portrait_mode);
        AWB_LOG(handle.log, "[FastGone] Light(%d), confProb(%d)\n", light, held.p[light]);
        sum += held.p[light];
    }
    return sum;
}

KeptShare share_kept_by_light(const awb_faceast_Param& ast, int32_t confidence, int32_t distance)
{
    const int32_t trust = awb_interp_linear(confidence, ast.ast_calcp3_conf.low, ast.ast_calcp3_conf.high, 0, 100);
    const awb_face_curve3_t& taken = ast.ast_calcp3_tab;
    const auto kept_at = [&](int32_t node) { return 100 - clamp_percent(rescaled(taken.y[node], trust, 100)); };
    const int32_t from = distance <= taken.x[1] ? 0 : 1;
    return {.share = awb_interp_linear(distance, taken.x[from], taken.x[from + 1], kept_at(from), kept_at(from + 1)),
            .strength = kept_at(from + 1)};
}

} // namespace awb
