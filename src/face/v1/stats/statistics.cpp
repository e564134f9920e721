/*
 * Measures the colour of the face windows and reduces the results to one average, weighted by
 * size, with its chromaticity. Measures are stored in window order, so one index serves
 * `windows.mgr_faces` and `stats.faces`. Measuring also finds the largest face, the reference for
 * the optional shrinking, and shrinking changes the sizes that the averaging weighs by, so the
 * three steps must keep this order. They share the handle's `stats`, emptied at the start of a
 * run, while `aifa.valid` is read during measuring and set anew afterwards.
 */
#include "face/v1/stats/statistics.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

#include "runtime/chroma.h"
#include "runtime/detection.h"

namespace awb {
namespace {

constexpr char kStatStep[] = "face_awb_v1_calc_stat";
// The frame's area in the detector's units, 2000 x 2000 = 4000000. `FaceAverage::size_ratio`
// divides by 40 to make 100000 of it, so the two belong together.
constexpr int32_t kWholeFrameSize = kFdRange * kFdRange;
constexpr int32_t kNoRaceWeight = 100;

/// The segmentation's record of the face in this window, if there is a usable one.
const AifaFace* segmented_face(const FaceAifaState& aifa, const FaceWindow& window)
{
    const auto faces = std::span(aifa.faces).first(aifa.valid ? aifa.face_num : 0);
    // Records are matched by the detector's index and not by the window's, because faces too small
    // for a window are skipped: when face 0 is dropped, window 0 belongs to face 1.
    const auto found = std::ranges::find_if(
        faces, [&](const AifaFace& segmented) { return segmented.valid && segmented.face_idx == window.fd_idx; });
    return found != faces.end() ? &*found : nullptr;
}

struct Measured {
    FaceMeasure measure;
    bool from_skin_map = false;
};

// Tries the skin map first if the segmentation knows the face, and otherwise the block statistics.
// `from_skin_map` is true only when the map gave a measure, as the count of those decides whether
// the segmentation stays valid.
Measured measure_face(const face_v1_handle_t& handle, int32_t index)
{
    if (const AifaFace* segmented = segmented_face(handle.aifa, handle.windows.mgr_faces[index])) {
        if (const auto measure = fstat_get_stat_result_by_skinmap(handle, index, segmented->box))
            return {*measure, true};
        AWB_LOG_ALWAYS(handle.log, "[%d] AIFA error! revert to original statistic algo. p_awb_stat = 0x%X\n",
                       handle.sensor_idx, low_address(handle.stat_buf.data()));
        // With the fallback switched off the face gets a blank measure instead of being skipped,
        // which keeps the measures in step with the windows.
        if (handle.settings.ast.aifa_no_fallback != 0)
            return {{.stat_type = FaceStatType::kSkinMap, .weights = tuned_blend_weights(handle.settings.common)}};
    }
    return {fstat_get_stat_result(handle, index)};
}

bool has_usable_level(const face_v1_handle_t& handle, int32_t index, const Rgb& color)
{
    const awb_bounds_t levels = handle.settings.level_bounds();
    if (within(levels, color.r) && within(levels, color.g) && within(levels, color.b))
        return true;
    AWB_LOG(handle.log, "[%d][FaceAWB] Face RGB too bright or too dark Idx:%d, RGB(%d, %d, %d), Bound(%d, %d)\n",
            handle.sensor_idx, index, color.r, color.g, color.b, levels.low, levels.high);
    return false;
}

void track_largest(face_v1_handle_t& handle, int32_t index)
{
    FaceAverage& average = handle.stats.average;
    // The comparison is strict, so of two equal faces the earlier window wins, and with no usable
    // face the index stays 0.
    if (const int32_t size = handle.stats.faces[index].face_size; size > average.max_size) {
        average.max_size = size;
        average.max_size_idx = index;
    }
    if (average.max_size > kWholeFrameSize) {
        average.max_size = kWholeFrameSize;
        AWB_LOG(handle.log, "[%d][FaceAWB] Maximum face size is larger than 2000x2000! Idx:%d\n", handle.sensor_idx,
                index);
    }
}

int32_t size_weight(const awb_faceast_Param& ast, int32_t size_ratio)
{
    std::array<int32_t, std::extent_v<decltype(ast.size_ratio_thr)>> knots{};
    std::array<int32_t, knots.size()> weights{};
    std::ranges::copy(ast.size_ratio_thr, knots.begin());
    std::ranges::copy(ast.size_wt, weights.begin());
    return size_ratio <= knots.front() ? weights.front() : awb_interp_sorted_table(size_ratio, knots, weights);
}

void list_for_assist(face_v1_handle_t& handle, int32_t index)
{
    const awb_faceast_Param& ast = handle.settings.ast;
    const face_fd_face_t& detected = handle.detected(handle.windows.mgr_faces[index]);
    const FaceMeasure& measure = handle.stats.faces[index];
    // The share counts the blocks that were used, not the detected area: 30 blocks of a grid of
    // 1200 give 25.
    const int32_t size_ratio = rescaled(measure.valid_count, kRatioUnit, handle.config.win_count());
    const int32_t race_weight = detected.has_race() ? ast.race_wt[detected.race_idx] : kNoRaceWeight;
    const int32_t weight = size_weight(ast, size_ratio) * race_weight;
    // A tuned weight of 0 for the size or the race keeps the face out of the list, so `fd_map` can
    // be shorter than `faces` and its entries carry their window's index.
    if (weight == 0)
        return;
    handle.stats.fd_map.push_back({.mgr_face_idx = index,
                                   .race = detected.has_race() ? detected.race_idx : AWB_FACE_RACE_NONE,
                                   .race_cv = static_cast<uint8_t>(detected.race_confidence()),
                                   .size_ratio = size_ratio,
                                   .color = measure.face_rgb,
                                   .xy = awb_rgb_to_xy_norm(measure.face_rgb, handle.config.rotation),
                                   .weight = weight});
}

/// Gives the number of faces that were measured through the skin map.
int32_t measure_faces(face_v1_handle_t& handle)
{
    int32_t skin_map_faces = 0;
    for (int32_t index = 0; index < handle.windows.mgr_faces.size(); ++index) {
        const Measured measured = measure_face(handle, index);
        skin_map_faces += measured.from_skin_map ? 1 : 0;

        FaceMeasure& measure = handle.stats.faces.push_back(measured.measure);
        // A face whose features were not weighed by distance leaves the former value in place, so
        // it carries over between faces and also between runs, as `stats.clear` does not touch it.
        handle.ast.nearest = measure.nearest.value_or(handle.ast.nearest);
        // A usable face takes over its window's size. Any other loses its colour, and as the block
        // statistics leave `face_size` at 0, it has no weight in the average either.
        if (has_usable_level(handle, index, measure.face_rgb))
            measure.face_size = handle.windows.mgr_faces[index].face_size;
        else
            measure.face_rgb = {};
        track_largest(handle, index);
        if (handle.settings.per_face_mode())
            list_for_assist(handle, index);
    }
    return skin_map_faces;
}

/// A face of another colour than the largest is under another light, or is no face.
void shrink_unlike_faces(face_v1_handle_t& handle)
{
    const awb_facecmn_Param& common = handle.settings.common;
    const int32_t largest = handle.stats.average.max_size_idx;
    const FaceRatio golden = handle.stats.largest().ref_ratio;
    for (int32_t index = 0; index < handle.stats.faces.size(); ++index) {
        if (index == largest)
            continue;
        FaceMeasure& measure = handle.stats.faces[index];
        const int32_t distance = ratio_distance(golden, measure.ref_ratio);
        // The size falls linearly from full to 0 between the two limits: with limits of 50 and
        // 150, a distance of 100 turns 40000 into 20000. The recorded maximum needs no update,
        // because the largest face is skipped.
        measure.face_size =
            awb_interp_linear(distance, common.ast_outlier_full, common.ast_outlier_zero, measure.face_size, 0);
        AWB_LOG(handle.log, "[%d][FaceAWB] Golden(%d)-RGBG(%d, %d), Unit(%d)-RGBG(%d, %d) ColorDist(%d)\n",
                handle.sensor_idx, largest, golden.rg, golden.bg, index, measure.ref_ratio.rg, measure.ref_ratio.bg,
                distance);
    }
}

void average_faces(face_v1_handle_t& handle)
{
    FaceAverage& average = handle.stats.average;
    RgbMean rgb;
    RgbMean inv_rgb;
    ScalarMean color_ratio_raw;
    ScalarMean color_ratio;
    for (const FaceMeasure& measure : handle.stats.faces) {
        // A size below 16 becomes a weight of 0, so such a face adds to the sum of sizes but not
        // to the colour; a full frame of 4000000 weighs 250000.
        const int32_t weight = measure.face_size >> 4;
        average.final_size_sum += measure.face_size;
        rgb.add(measure.face_rgb, weight);
        inv_rgb.add(measure.face_inv_rgb, weight);
        color_ratio_raw.add(measure.color_ratio, weight);
        color_ratio.add(measure.color_ratio_final, weight);
    }
    if (rgb.weight() == 0)
        AWB_LOG(handle.log, "[%d][FaceAWB] Face Final Total Size Sum is 0\n", handle.sensor_idx);
    average.rgb = rgb.value();
    average.inv_rgb = inv_rgb.value();
    average.color_ratio_raw = color_ratio_raw.value();
    average.color_ratio = color_ratio.value();
}

void derive_chromaticity(face_v1_handle_t& handle)
{
    FaceAverage& average = handle.stats.average;
    const Rgb& rgb = average.rgb;
    if (rgb.g == 0)
        AWB_LOG(handle.log, "[%d][FaceAWB] Face Area G channel is 0!\n", handle.sensor_idx);
    if (rgb.b == 0)
        AWB_LOG(handle.log, "[%d][FaceAWB] Face Area B channel is 0!\n", handle.sensor_idx);
    average.ratio = ratio_of(rgb);
    // A blue of 0 is replaced by 1 to avoid dividing by zero. Red 80 over blue 160 gives 500.
    average.rb_ratio = rescaled(rgb.r, kRatioUnit, rgb.b != 0 ? rgb.b : 1);
    // Mode 3 takes the chromaticity from the mean that counts dark and bright blocks alike, so
    // there `xy` and `ratio` stem from different means.
    average.xy =
        awb_rgb_to_xy_norm(handle.settings.common.stat_mode > 2 ? average.inv_rgb : rgb, handle.config.rotation);
}

void log_summary(const face_v1_handle_t& handle)
{
    const awb_facecmn_Param& common = handle.settings.common;
    const FaceAverage& average = handle.stats.average;
    const Rgb largest = handle.stats.largest().face_rgb;
    int32_t size_sum = 0;
    for (const FaceWindow& window : handle.windows.mgr_faces)
        size_sum += window.face_size;
    AWB_LOG(handle.log,
            "[%d][%s] WinRatio:%d CentralWeight(0):%d, StatNR En:%d Thr:%d, SizeSum:%d FinalSizeSum:%d MaxSize:%d "
            "MaxSizeIdx:%d, MaxFaceR:%d G:%d B:%d, MaxFaceInvR:%d InvG:%d InvB:%d, AvgFaceR:%d G:%d B:%d "
            "FaceArea_RG:%d BG:%d RB:%d, MgrFaceNum:%d FinalFaceNum:%d FaceDetect:%d, AvgFaceXrYr: %d, %d, "
            "ColorRatio: %d\n",
            handle.sensor_idx, kStatStep, handle.settings.win_ratio, handle.stats.faces.at_or_blank(0).weights.central,
            common.stat_mode, common.chroma_thr, size_sum, average.final_size_sum, average.max_size,
            average.max_size_idx, largest.r, largest.g, largest.b, average.inv_rgb.r, average.inv_rgb.g,
            average.inv_rgb.b, average.rgb.r, average.rgb.g, average.rgb.b, average.ratio.rg, average.ratio.bg,
            average.rb_ratio, handle.windows.fd_info.face_num, handle.windows.mgr_faces.size(),
            handle.windows.face_detect, average.xy.x, average.xy.y, average.color_ratio);
}

} // namespace

void face_awb_v1_calc_stat(face_v1_handle_t& handle)
{
    FaceAifaState& aifa = handle.aifa;
    AWB_LOG(handle.log, "[%d][%s] MgrFDNum:%d FDNum:%d AIFAEn:%d AIFAValid:%d AIFACount:%d FDMapEn:%d FDMapCount:%d\n",
            handle.sensor_idx, kStatStep, handle.windows.fd_info.face_num, handle.windows.mgr_faces.size(), aifa.active,
            aifa.valid, aifa.face_num, 0, 0);
    // Measures are appended and sizes compared with the last maximum, so leftovers of the previous
    // run would mix into this one.
    handle.stats.clear();

    const int32_t skin_map_faces = measure_faces(handle);
    // Must wait until the faces are measured, because `segmented_face` reads the flag for each of
    // them. Without a single skin map result the segmentation's records go unused until the flag
    // is set again.
    aifa.valid = skin_map_faces > 0;
    AWB_LOG(handle.log, "[%d][%s] AIFA valid_face_count: %d, is_valid: %d\n", handle.sensor_idx, kStatStep,
            skin_map_faces, aifa.valid);

    if (handle.settings.size_reduce_en)
        shrink_unlike_faces(handle);
    average_faces(handle);
    derive_chromaticity(handle);
    if (handle.log.level != 0)
        log_summary(handle);
}

FaceBlendWeights tuned_blend_weights(const awb_facecmn_Param& common)
{
    // The weights are relative to the window's fixed 100: tuned values of 1 and 2 give
    // 100:100:200, so the features make up half of the mix.
    return {.whole = 100, .central = common.central_weight * 100, .landmark = common.landmark_weight * 100};
}

} // namespace awb
