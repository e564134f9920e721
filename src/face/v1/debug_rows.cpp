// The face rows of the first generation's debug information.
#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include "face/v1/outputs.h"

namespace awb {
namespace {

/// Two numbers share a word by decimal places, the way the tools show them.
constexpr int32_t kRacePlace = 1000;
// For a reference's position in the settings list: position 4 with weight 350 becomes 4350.
constexpr int32_t kListRefPlace = 1000;
// For a reference's tuned entry_idx: entry 7 with weight 350 becomes 70350.
constexpr int32_t kEntryPlace = 10000;
// A divisor that scales face weights down, not a decimal place like the constants above.
constexpr int32_t kFaceWeightUnit = 10000;

// Fields are set by name because the row keeps right before left, where a positional list could
// swap the sides unnoticed.
awb1_dbg_face_bounds_t bounds_row(const awb_face_rect_t& rect)
{
    return {.right = rect.right, .left = rect.left, .top = rect.top, .bottom = rect.bottom};
}

awb1_dbg_face_ratio_t ratio_row(FaceRatio ratio)
{
    return {ratio.rg, ratio.bg};
}

// Rounds away the low four bits, a division by 16: a channel of 1600 becomes 100.
awb1_dbg_face_rgb_t eight_bit_row(const Rgb& color)
{
    return {awb_shift_round(color.r, 4), awb_shift_round(color.g, 4), awb_shift_round(color.b, 4)};
}

// Green is left out, so the pair alone does not give back the full gain.
awb_face_mult_t red_and_blue(const awb_gain_t& gain)
{
    return {static_cast<int32_t>(gain.r), static_cast<int32_t>(gain.b)};
}

// The confidence takes the low three digits and the race index those above: index 2 with
// confidence 85 gives 2085. The two can be told apart only while the confidence stays within 0 to
// 999.
int32_t race_word(const face_fd_face_t& detected)
{
    return detected.race_confidence() + kRacePlace * detected.race_idx;
}

// Lists the faces beside the largest, which write_detection records in full. Faces beyond the last
// row are left out.
void write_other_faces(const face_v1_handle_t& handle, std::span<awb1_dbg_other_face_t> rows)
{
    // Clears the rows first, so those without a face do not keep values from an earlier record.
    std::ranges::fill(rows, awb1_dbg_other_face_t{});
    auto row = rows.begin();
    for (const faceast_face_t& listed : handle.stats.fd_map) {
        // The end test guards the write below; once the rows are full, the remaining faces are
        // passed over.
        if (listed.mgr_face_idx == handle.stats.average.max_size_idx || row == rows.end())
            continue;
        // Two steps of indexing: the measured face names its window, and the window names the
        // detector's record.
        const face_fd_face_t& detected = handle.detected(handle.windows.mgr_faces[listed.mgr_face_idx]);
        *row++ = {bounds_row(detected.area), race_word(detected)};
    }
}

void write_detection(const face_v1_handle_t& handle, awb1_dbg_face_detection_t& rows)
{
    // Gives a blank window when the index of the largest face names none, so the rows below can be
    // filled without further tests.
    const FaceWindow window = handle.windows.mgr_faces.at_or_blank(handle.stats.average.max_size_idx);
    // detected() indexes without a check, and a blank window would still point at some record.
    // With no face detected, a blank record is used instead.
    const face_fd_face_t main = handle.windows.fd_info.face_num > 0 ? handle.detected(window) : face_fd_face_t{};
    // Counts the windows kept on the grid, not the faces the detector reported, so it can differ
    // from fd_info.face_num.
    rows.face_num = handle.windows.mgr_faces.size();
    rows.area = bounds_row(main.area);
    // The landmarks ahead of the nose are pairs of points and fit a rectangle's four fields; the
    // nose is a single point and is stored apart below.
    std::transform(main.landmark, main.landmark + AWB_LANDMARK_NOSE, rows.landmark, [](const awb_landmark_t& landmark) {
        return awb_face_rect_t{landmark.x1, landmark.y1, landmark.x2, landmark.y2};
    });
    rows.nose = {main.landmark[AWB_LANDMARK_NOSE].x1, main.landmark[AWB_LANDMARK_NOSE].y1};
    rows.race = race_word(main);
    write_other_faces(handle, rows.other);
    rows.fd_word7 = main.fd_word7;
    rows.landmark_cv = main.landmark_cv;
    rows.win_ratio = handle.settings.win_ratio;
    // The raw window, whereas face_awb_v1_get_face_win hands out the scaled one.
    rows.window = bounds_row(window.raw);
    rows.face_detect = handle.windows.face_detect ? 1 : 0;
}

// Sets one bit per segmented face: faces 0 and 3 give binary 1001, or 9. While segmentation is
// inactive the span is cut to nothing and the result is 0, whatever the array still holds.
uint32_t segmented_faces(const FaceAifaState& aifa)
{
    uint32_t bits = 0;
    for (const AifaFace& segmented : std::span(aifa.faces).first(aifa.active ? aifa.face_num : 0))
        bits |= 1U << (segmented.face_idx % 32);
    return bits;
}

// Mixes three sources: tuned values from the settings, figures over the faces from the average,
// and figures of the largest face from `main`. Despite their names, the face_area rows come from
// the average, while the central and ref colours belong to the largest face.
awb1_dbg_face_stats_t statistics_rows(const face_v1_handle_t& handle)
{
    const awb_facecmn_Param& common = handle.settings.common;
    const FaceAverage& average = handle.stats.average;
    const FaceMeasure main = handle.stats.largest();
    return {.stat_mode = common.stat_mode,
            .chroma_thr = common.chroma_thr,
            .tuned_central_weight = common.central_weight,
            .tuned_landmark_weight = common.landmark_weight,
            .dist_var = main.dist_var,
            .cand_score = main.scores.cand_score,
            .chroma_dist = main.chroma_dist,
            .stat_cv = main.stat_cv,
            .lat_wt = main.scores.lat_wt,
            .lat_adj = main.scores.lat_adj,
            .disp_score = main.scores.disp_score,
            .avg_color_ratio_raw = average.color_ratio_raw,
            .central_weight = main.weights.central,
            .landmark_weight = main.weights.landmark,
            .whole_weight = main.weights.whole,
            .final_size_sum = average.final_size_sum,
            .max_size = average.max_size,
            .max_size_idx = average.max_size_idx,
            .face_stat_type = static_cast<int32_t>(main.stat_type),
            .face_area_rgb = eight_bit_row(average.rgb),
            .central_rgb = eight_bit_row(main.central_rgb),
            .ref_rgb = eight_bit_row(main.ref_rgb),
            .ref_ratio = ratio_row(main.ref_ratio),
            .face_area_ratio = ratio_row(average.ratio),
            .face_area_rb = average.rb_ratio,
            .face_avg_xy = average.xy,
            .aifa_status = static_cast<int32_t>(handle.aifa.status),
            .aifa_faces = segmented_faces(handle.aifa)};
}

// Sets the tuned limits beside what the correction made of them, so both can be compared in one
// record. tuned_restrict comes from the correction, not from the tuning. The nested span and
// oversat lists are filled by position, so their order must follow the row's declaration.
awb1_dbg_face_correction_t correction_rows(const awb_facepref_Param& tuning, const FaceCorrection& correction)
{
    const FaceOversaturation& over = correction.oversat;
    return {.sat_target_en = tuning.pref_sat_target_en,
            .converge_en = tuning.pref_converge_en,
            .under_sat_hi = tuning.pref_under_sat_hi,
            .under_sat_low = tuning.pref_under_sat_low,
            .new_restrict = tuning.pref_new_restrict,
            .tc_lv = tuning.pref_tc_lv,
            .tc_lv_tol = tuning.pref_tc_lv_tol,
            .span = {tuning.pref_hue_span, tuning.pref_sat_span},
            .tuned_restrict = correction.tuned_restrict,
            .wanted_restrict = correction.lv_restrict,
            .curr_restrict = correction.curr_restrict,
            .add_sat_ratio = ratio_row(correction.add_sat_ratio),
            .reduce_sat_ratio = ratio_row(correction.reduce_sat_ratio),
            .oversat = {over.keep_sat, over.sat, over.lv, over.high_ct, over.mid_ct, over.low_ct, over.share},
            .curr_oversat = correction.curr_oversat,
            .gain_ratio = ratio_row(correction.gain_ratio)};
}

void write_preference(const face_v1_handle_t& handle, awb1_dbg_face_pref_t& rows)
{
    const awb_facepref_Param& tuning = handle.settings.pref;
    const FacePreferenceState& pref = handle.pref;
    rows.curr_face = ratio_row(pref.curr_face.ratio);
    rows.zones = tuning.zones;
    std::ranges::copy(pref.light_prob, rows.light_prob);
    // The record keeps these two lights in the opposite order to the state. The swap works on the
    // copy, so it has to follow it, and pref.light_prob stays untouched.
    std::swap(rows.light_prob[AWB_LIGHT_S], rows.light_prob[AWB_LIGHT_DF]);
    rows.ref_hue = pref.ref_target.hue;
    rows.correction = correction_rows(tuning, pref.correction);

    rows.lv_gain = pref.lv_gain;
    rows.face_gain = pref.face_gain;
    rows.size_ratio = pref.size_ratio;
    rows.strength = pref.strength.p;
    rows.neutral_num = pref.spatial.neutral_num;
    rows.spatial_prob = pref.spatial.prob;
    rows.spatial_gain = pref.spatial.gain;
    rows.ori_gain = pref.ori_gain;
    rows.target_gain_r = pref.target_gain.r;
    rows.target_gain_g = pref.target_gain.g;

    const FaceHueEquation& equation = pref.correction.equation;
    rows.out_face = ratio_row(pref.out_face.ratio);
    // Hue and saturation share one layout: the present value, the target, the tuned tolerance, and
    // the value after the correction.
    rows.hue = {pref.curr_face.color.hue, pref.target.hue, tuning.pref_hue_tol, pref.out_face.color.hue};
    rows.sat = {pref.curr_face.color.sat, pref.target.sat, tuning.pref_sat_tol, pref.out_face.color.sat};
    // The terms of the hue equation and its three h values, followed by the control values of the
    // equation and of the correction, all by position.
    rows.solve = {equation.a,      equation.b,          equation.c, {equation.h[0], equation.h[1], equation.h[2]},
                  equation.h_ctrl, pref.correction.ctrl};
}

/// The indices of `weights` from the greatest down; equal ones keep their order.
std::array<int32_t, AWB_FACE_REF_ENTRIES> face_sort_desc_idx(const std::array<int32_t, AWB_FACE_REF_ENTRIES>& weights)
{
    std::array<int32_t, AWB_FACE_REF_ENTRIES> order{};
    std::iota(order.begin(), order.end(), 0);
    // The sort is not stable by itself, so equal weights are settled by index. Weights starting
    // 10, 40, 40 with zeros after them give the order 1, 2, 0, 3 and so on.
    std::ranges::sort(order,
                      [&](int32_t a, int32_t b) { return weights[a] != weights[b] ? weights[a] > weights[b] : a < b; });
    return order;
}

awb1_dbg_listed_face_t listed_face_row(const FaceListEntry& entry)
{
    // Rounded to whole units, so a weight of 27000 is shown as 3 and a small one can show as 0.
    awb1_dbg_listed_face_t row{.face_wei = awb_div_round(entry.face_wei, kFaceWeightUnit),
                               .size_ratio = entry.size_ratio,
                               .weight = entry.weight,
                               .face_xy = entry.xy,
                               .neut_xy = entry.pred.neut};
    const auto order = face_sort_desc_idx(entry.ref_wei);
    // Keeps the strongest references, as many as the row has room for; there must be no more such
    // slots than AWB_FACE_REF_ENTRIES. The number packed with the weight is the position in the
    // settings list, not the tuned entry_idx that race_mode_rows packs.
    std::ranges::transform(std::span(order).first(std::size(row.top_refs)), row.top_refs,
                           [&](int32_t index) { return entry.ref_wei[index] + kListRefPlace * index; });
    return row;
}

// Builds the rows from blank, so whatever is not reached by an early return reads as empty in the
// record.
awb1_dbg_face_list_t race_mode_rows(const face_v1_handle_t& handle)
{
    const FaceList& list = handle.list;
    awb1_dbg_face_list_t rows{};
    // Without faces, main_idx has nothing to point at, and the access below would go out of range.
    if (list.faces.empty())
        return rows;

    const FaceListEntry& main = list.faces[list.main_idx];
    // `index` walks the references while `row` moves on only after a write, so references without
    // weight leave no gaps. The loop ends when either the references or the rows run out.
    for (int32_t index = 0, row = 0; index < handle.settings.refs.size() && row < std::ssize(rows.ref_wei); ++index) {
        if (main.ref_wei[index] >= 1)
            rows.ref_wei[row++] = main.ref_wei[index] + kEntryPlace * handle.settings.refs[index].entry_idx;
    }
    // The rows for single faces and their average are filled only when each face is predicted on
    // its own; otherwise they stay blank.
    if (!handle.settings.per_face_mode())
        return rows;

    // The main face takes row 0, so the loop starts at row 1 and skips it; the others follow in
    // list order.
    rows.face[0] = listed_face_row(main);
    for (int32_t index = 0, row = 1; index < list.faces.size() && row < std::ssize(rows.face); ++index) {
        if (index != list.main_idx)
            rows.face[row++] = listed_face_row(list.faces[index]);
    }
    rows.avg_xy = list.avg_xy;
    return rows;
}

void write_prediction(const face_v1_handle_t& handle, awb1_dbg_face_assist_t& rows)
{
    const FaceAssistState& ast = handle.ast;
    rows.enable = ast.enable ? 1 : 0;
    rows.size_ratio = ast.size_ratio;
    rows.avg_color_ratio = handle.stats.average.color_ratio;
    rows.face_xy_orig = ast.face_xy_orig;
    rows.face_xy = ast.face_xy;
    rows.target_xy = ast.pred.target;
    rows.nearest_distance = ast.nearest.distance;
    rows.nearest_light = ast.nearest.light;
    std::ranges::copy(ast.ref_wei, rows.ref_wei);
    // The rows inside are left alone in the other mode, where the list is not written over them.
    if (handle.settings.race_mode()) {
        rows.outdoor_prob = handle.frame.outdoor_prob;
        rows.list = race_mode_rows(handle);
    }
    rows.tol = ast.pred.tol;
    rows.neut_xy = ast.pred.neut;
    rows.pred_gain = red_and_blue(ast.pred.gain);
    rows.mult = ast.pred.mult;
    rows.shift_y = ast.pred.shift.y;
    rows.pred_light = ast.pred.light;
}

// Fills the remaining fields of the same rows as write_prediction; the two write different fields,
// so either may run first.
void write_confidences(const FaceAssistState& ast, awb1_dbg_face_assist_t& rows)
{
    rows.conf_smooth_ratio = ast.conf_smooth_ratio;
    rows.gain_smooth_ratio = ast.gain_smooth_ratio;
    rows.face_gain = red_and_blue(ast.face_gain);
    rows.tempo_gain = red_and_blue(ast.tempo.gain);
    rows.average_gain = red_and_blue(ast.stability.average.gain);
    rows.stable_status = ast.stability.status;
    rows.p0 = ast.conf.p0;
    // The non-neutral entry has a field of its own, while the copy below takes the first
    // AWB_LIGHT_NUM entries. The distances further down are split the same way.
    rows.p1_nonneu = ast.conf.p1[AWB_LIGHT_NONNEU];
    std::copy_n(ast.conf.p1.begin(), AWB_LIGHT_NUM, rows.p1);
    rows.p2 = ast.conf.p2;
    rows.p3 = ast.conf.p3;
    rows.p4 = ast.conf.p4;
    rows.nonneu_distance = ast.calcp3_dist[AWB_LIGHT_NONNEU];
    std::copy_n(ast.calcp3_dist.begin(), AWB_LIGHT_NUM, rows.light_distance);
    rows.nonneu_share = ast.calcp3_nonneu_share;
}

} // namespace

void face_awb_v1_backup_dbg_info(const face_v1_handle_t& handle, awb1_dbg_face_t& rows)
{
    // Records the tuned switch next to the one in effect, which face_awb_v1_set_enable may have
    // forced either way. avoid_face_en is the tuned value too, not handle.avoid_face_mode.
    rows.pref_tuned_en = handle.settings.pref.enable;
    rows.pref_enable = handle.pref.enable ? 1 : 0;
    rows.avoid_face_en = handle.settings.common.avoid_face_en;
    write_detection(handle, rows.detection);
    rows.stats = statistics_rows(handle);
    write_preference(handle, rows.pref);
    write_prediction(handle, rows.assist);
    write_confidences(handle.ast, rows.assist);
}

} // namespace awb
