#include "face/v1/settings.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

#include "face/v1/arithmetic.h"
#include "face/v1/preference/state.h"

namespace awb {
namespace {

constexpr char kTuningStep[] = "face_awb_v1_set_param";
constexpr int32_t kMinOutlierDistance = 20;

template <typename T>
void limit(T& value, int32_t low, int32_t high)
{
    value = static_cast<T>(std::clamp<int32_t>(value, low, high));
}

void limit_common(awb_facecmn_Param& common)
{
    limit(common.luma_lo, 0, 255);
    limit(common.luma_hi, 0, 255);
    limit(common.luma_ratio, 0, 255);
    limit(common.chroma_thr, 0, INT32_MAX);
    limit(common.size_reduce_en, 0, common.ast_outlier_full == 0 && common.ast_outlier_zero == 0 ? 0 : 1);
    limit(common.ast_outlier_full, kMinOutlierDistance, 255);
    limit(common.ast_outlier_zero, common.ast_outlier_full, 255);
    limit(common.conf_wt.x0, 0, 255);
    limit(common.conf_wt.x1, 0, 255);
    limit(common.conf_wt.y0, 0, 128);
    limit(common.conf_wt.y1, 0, 128);
}

void limit_preference(awb_facepref_Param& pref)
{
    limit(pref.pref_gender_ofs.hue, -59000, 59000);
    limit(pref.pref_gender_ofs.sat, -99000, 99000);
    limit(pref.pref_gender_oversat, 0, 100000);
    limit(pref.pref_hue_tol, 0, kFullHue);
    limit(pref.pref_hue_span, 0, kFullHue);
    limit(pref.pref_sat_tol, 0, kFullSaturation);
    limit(pref.pref_sat_span, 0, kFullSaturation);
}

int32_t within_or(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

void derive_smoothing(FaceSettings& settings, const FaceHandleBase& owner)
{
    const awb_facecmn_Param& common = settings.common;
    const FaceSmoothing dft{.speed = clamp_percent(settings.pref.speed),
                            .step = std::max<int32_t>(common.step.dft, 1),
                            .conf_dec = std::clamp<int32_t>(common.conf_dec.dft, 1, 100)};
    const FaceSmoothing ast{.speed = settings.ast.speed != 0 ? clamp_percent(settings.ast.speed) : dft.speed,
                            .step = common.step.ast != 0 ? common.step.ast : dft.step,
                            .conf_dec = within_or(common.conf_dec.ast, 1, 100, dft.conf_dec)};
    settings.pref_smoothing = dft;
    settings.ast_smoothing = ast;
    AWB_LOG(owner.log, "[%d][%s] SmoothParam Speed(%d -> %d, %d), Step(%d -> %d, %d), ReduceProb(%d -> %d, %d)\n",
            owner.sensor_idx, kTuningStep, std::bit_cast<int32_t>(common.speed), dft.speed, ast.speed,
            std::bit_cast<int32_t>(common.step), dft.step, ast.step, std::bit_cast<int32_t>(common.conf_dec),
            dft.conf_dec, ast.conf_dec);
}

/// A neutral that is predicted a little beyond the ends of the locus should still count as the light there.
void enlarge_light_areas(FaceSettings& settings, const FaceHandleBase& owner)
{
    const int32_t by = settings.ast.light_area_enlarge;
    if (by < 1)
        return;
    const auto enlarge = [&](int32_t light, const awb_box_t& outward) {
        awb_box_t& box = settings.light_area_box[light];
        const awb_box_t old = box;
        if ((old.x_max | old.x_min | old.y_max | old.y_min) == 0)
            return;
        box = {old.x_max + outward.x_max, old.x_min - outward.x_min, old.y_max + outward.y_max,
               old.y_min - outward.y_min};
        AWB_LOG_AT(owner.log, owner.log.level != 0,
                   "[%d][%s] Enlarge light area light(%d) RLUD(%d, %d, %d, %d) -> (%d, %d, %d, %d) \n",
                   owner.sensor_idx, kTuningStep, light, old.x_max, old.x_min, old.y_max, old.y_min, box.x_max,
                   box.x_min, box.y_max, box.y_min);
    };
    enlarge(AWB_LIGHT_T, {.x_min = by, .y_max = by});
    enlarge(AWB_LIGHT_WF, {.x_min = by, .y_min = by});
    enlarge(AWB_LIGHT_S, {.x_max = by, .y_max = by, .y_min = by});
}

bool nodes_rise(const awb_face_ref_entry_t& entry, const FaceHandleBase& owner)
{
    const auto& node = entry.lv_node;
    if (std::adjacent_find(node, node + entry.node_num, std::greater_equal{}) == node + entry.node_num)
        return true;
    AWB_LOG(owner.log, "[%d][%s] Neutral theshold table(%d, %d, %d, %d, %d, %d, %d, %d)are not in increasing order\n",
            owner.sensor_idx, kTuningStep, node[0], node[1], node[2], node[3], node[4], node[5], node[6], node[7]);
    return false;
}

/// Nothing when an index that is in use lies beyond the table of points.
std::optional<face_ref_t> resolve_reference(const awb_faceast_Param& ast, int32_t index)
{
    bool complete = true;
    const auto point = [&](uint8_t at) {
        complete = complete && at < AWB_FACE_XY_ENTRIES;
        return complete ? ast.xy_table[at] : awb_xy_t{};
    };

    const awb_face_ref_entry_t& entry = ast.refs[index];
    face_ref_t ref{.entry_idx = index,
                   .tol = entry.tol,
                   .blend_mode = entry.blend_mode,
                   .blend_range = entry.blend_range,
                   .face_xy = point(entry.face_xy),
                   .node_num = entry.node_num,
                   .lv_node = std::to_array(entry.lv_node)};
    if (ast.fd_map_en == 1) {
        ref.race_xy = {point(entry.race_xy[0]), point(entry.race_xy[1]), point(ast.further_race_xy[0][index]),
                       point(ast.further_race_xy[1][index])};
    }
    for (int32_t node = 0; node < ref.node_num; ++node) {
        ref.neutral_a[node] = point(entry.neutral_a[node]);
        if (entry.blend_mode != AWB_FACE_BLEND_NONE)
            ref.neutral_b[node] = point(entry.neutral_b[node]);
    }
    return complete ? std::optional(ref) : std::nullopt;
}

void build_references(FaceSettings& settings, const FaceHandleBase& owner)
{
    for (int32_t index = 0; index < AWB_FACE_REF_ENTRIES; ++index) {
        const awb_face_ref_entry_t& entry = settings.ast.refs[index];
        if (entry.enable != 1 || entry.node_num == 0 || entry.node_num > AWB_FACE_REF_NODES ||
            !nodes_rise(entry, owner))
            continue;
        if (const auto ref = resolve_reference(settings.ast, index))
            settings.refs.push_back(*ref);
    }
}

void derive_statistics(FaceSettings& settings)
{
    const awb_facecmn_Param& common = settings.common;
    awb_faceast_Param& ast = settings.ast;
    settings.face_limit = within_or(common.face_limit, 1, AWB_MAX_FACES, AWB_MAX_FACES);
    settings.win_ratio = std::max(within_or(common.win_ratio, 1, 400, 100), 50);
    settings.size_reduce_en = common.size_reduce_en == 1 && !settings.per_face_mode();
    settings.pose_pen_mode = std::clamp(ast.pose_pen_mode, 0, 255);
    if (ast.pose_pen_gain != 0)
        settings.pose_pen_gain = std::clamp<int32_t>(ast.pose_pen_gain, 16, 64);
    for (uint8_t& weight : ast.race_wt)
        limit(weight, 1, 100);

    const awb_face_conf_ramp_t& ramp = common.conf_wt;
    for (int32_t conf = 0; conf < std::ssize(settings.conf_wt_lut); ++conf)
        settings.conf_wt_lut[conf] = static_cast<uint8_t>(awb_interp_linear(conf, ramp.x0, ramp.x1, ramp.y0, ramp.y1));
}

void derive_assist(FaceSettings& settings)
{
    const awb_faceast_Param& ast = settings.ast;
    std::ranges::transform(ast.ast_node, settings.ast_interp_node.begin(), [](int32_t node) { return node * 16; });
    settings.ast_tol_amp = std::clamp(ast.tol_amp, 128, 2048);
    settings.ast_stable_thr = std::clamp(ast.ast_stable_tol, 5, 100);
    settings.ast_calcp3_y_wei = rescaled(std::clamp(ast.calcp3_y_wei, 100, 1600), 128, 100);
}

} // namespace

int32_t FaceSmoothing::approach(int32_t current, int32_t target) const
{
    return awb_interp_step_limited(speed, step, 0, 100, current, target);
}

awb_gain_t FaceSmoothing::approach(const awb_gain_t& current, const awb_gain_t& target) const
{
    const FaceSmoothing moving{.speed = std::max(speed, 1), .step = step};
    return per_channel(current, target, [&](int32_t from, int32_t to) { return moving.approach(from, to); });
}

int32_t FaceSmoothing::faded(int32_t confidence, int32_t portrait_mode) const
{
    if (confidence <= conf_dec)
        return 0;
    // Mode 1 is meant to wait some frames before it fades, but no tuning says how many.
    return portrait_mode == 0 || portrait_mode == 1 ? confidence - conf_dec : confidence;
}

FaceSettings face_settings_from(const face_v1_param_t& param, const FaceHandleBase& owner)
{
    FaceSettings settings{param};
    limit_common(settings.common);
    limit_preference(settings.pref);
    derive_statistics(settings);
    derive_smoothing(settings, owner);
    derive_assist(settings);
    enlarge_light_areas(settings, owner);
    if (settings.race_mode())
        build_references(settings, owner);
    return settings;
}

} // namespace awb
