// A face's colour from the block statistics in its window, in the four statistics modes.
#include <cstdlib>

#include "face/v1/stats/features.h"
#include "face/v1/stats/region.h"
#include "face/v1/stats/statistics.h"

namespace awb {
namespace {

/// The face that is being measured.
struct Subject {
    const face_v1_handle_t& handle;
    int32_t index;
    FaceBlocks blocks;
    face_win_t window;
    face_win_t central;

    const face_fd_face_t& detected() const { return handle.detected(handle.windows.mgr_faces[index]); }
};

/// 0 for a middle of a single row or column.
Rgb central_mean(const Subject& subject)
{
    // The 0 returned for a thin middle reads as a colour that is not there, and `blend` leaves it
    // out.
    if (width_of(subject.central) < 2 || height_of(subject.central) < 2)
        return {};
    return mean_of(subject.blocks.sum(subject.central), area_of(subject.central));
}

/// Mixes the window's colour with those of its middle and its features, as far as there are any.
Rgb blend(const Rgb& whole, const Rgb& central, const Rgb& features, const FaceBlendWeights& weights)
{
    // The window's colour goes in unchecked, the others only if no channel is 0. With a window of
    // 100 at weight 100 and a middle of 130 at weight 200, the result is (10000 + 26000) / 300 =
    // 120.
    RgbMean mean;
    mean.add(whole, weights.whole);
    if (has_all_channels(central))
        mean.add(central, weights.central);
    if (has_all_channels(features))
        mean.add(features, weights.landmark);
    return mean.value();
}

void fstat_get_stat_result_mode0(const Subject& subject, FaceMeasure& measure)
{
    const face_v1_handle_t& handle = subject.handle;
    // No block is filtered out in this mode, so the window's area is the count and the ratio is
    // full. `color_ratio` and `stat_cv` stay 0.
    measure.valid_count = area_of(subject.window);
    measure.color_ratio_final = kRatioUnit;
    measure.central_rgb = central_mean(subject);

    const Rgb whole = mean_of(subject.blocks.sum(subject.window), measure.valid_count);
    const Rgb& central = measure.central_rgb;
    measure.face_rgb = blend(whole, central, {}, measure.weights);
    if (has_all_channels(central)) {
        AWB_LOG(handle.log, "[%d][FaceAWB][%s] Idx:%d, Weight(%d, %d), CentralRGB(%d, %d, %d) WholeRGB(%d, %d, %d)\n",
                handle.sensor_idx, __func__, subject.index, measure.weights.central, measure.weights.whole, central.r,
                central.g, central.b, whole.r, whole.g, whole.b);
    } else {
        AWB_LOG(handle.log, "[%d][FaceAWB][%s] one channel of central face RGB is 0! Idx:%d, WholeRGB(%d, %d, %d)\n",
                handle.sensor_idx, __func__, subject.index, whole.r, whole.g, whole.b);
    }
}

/// The middle, and those blocks around it whose colour is near `reference`; all of them when there is no reference.
face_roi_stat_t sum_like_middle(const Subject& subject, const Rgb& reference)
{
    const FaceSettings& settings = subject.handle.settings;
    const FaceLumaBound bound{settings.level_bounds(), settings.level_bounds()};
    const FaceRatio center = ratio_of(reference);
    // The differences of both ratios are added and must stay below the threshold: at 100,
    // differences of 60 and 39 pass, 60 and 40 do not.
    const auto is_alike = [&](const Rgb& color) {
        const FaceRatio ratio = FaceChromaCenter::block_ratio(color);
        return std::abs(ratio.rg - center.rg) + std::abs(ratio.bg - center.bg) < settings.common.chroma_thr;
    };

    face_roi_stat_t stat;
    for_each_block(subject.window, [&](int32_t x, int32_t y) {
        const Rgb color = subject.blocks.at(x, y);
        // Without a reference the ratios in `center` mean nothing, so that test comes first and
        // lets the whole window in. Blocks of the middle count whatever their colour or level.
        if (!has_all_channels(reference) || has_block(subject.central, x, y) ||
            (bound.admits(color) && is_alike(color))) {
            stat.sum += color;
            ++stat.count;
        }
    });
    return stat;
}

void fstat_get_stat_result_mode1(const Subject& subject, FaceMeasure& measure)
{
    const face_v1_handle_t& handle = subject.handle;
    measure.central_rgb = central_mean(subject);
    // If the middle is too small or has no weight, `ref_rgb` stays 0, and `sum_like_middle` then
    // gives the plain sum of the window. The same follows for a middle of one row, whose mean is 0
    // already.
    if (area_of(subject.central) >= 2 && measure.weights.central != 0) {
        measure.ref_rgb = measure.central_rgb;
    } else {
        AWB_LOG(handle.log, "[%d][FaceAWB][%s]ERROR: Central statistic data is Abnormal! Idx:%d\n", handle.sensor_idx,
                __func__, subject.index);
    }

    const face_roi_stat_t stat = sum_like_middle(subject, measure.ref_rgb);
    measure.valid_count = stat.count;
    // With 30 of 40 blocks alike this is 750; no confidence enters into it here, unlike in modes 2
    // and 3.
    measure.color_ratio_final = rescaled(stat.count, kRatioUnit, area_of(subject.window));
    measure.face_rgb = blend(stat.mean(), measure.central_rgb, {}, measure.weights);
    if (!has_all_channels(measure.central_rgb)) {
        AWB_LOG(handle.log, "[%d][FaceAWB][%s] one channel of central face RGB is 0! Idx:%d\n", handle.sensor_idx,
                __func__, subject.index);
    }
}

/// What tells modes 2 and 3 apart.
struct FilterMode {
    bool favour_midtones;
    // Names the score that `pose_error` receives: mode 2 takes the plain dispersion, mode 3 the
    // one that forgives light from one side.
    int32_t FaceFeatureScores::*score;
};

constexpr FilterMode kMode2{.favour_midtones = false, .score = &FaceFeatureScores::disp_score};
constexpr FilterMode kMode3{.favour_midtones = true, .score = &FaceFeatureScores::cand_score};
constexpr int kMidtoneBits = 9;

/// The surer the landmarks, the more the features count and the less the window.
FaceBlendWeights share_with_landmarks(const FaceBlendWeights& tuned, int32_t share)
{
    // Weights of 100, 200 and 100 with a share of 30 become 70, 140 and 30. A share of 0 switches
    // the features off altogether.
    return {.whole = rescaled(tuned.whole, 100 - share, 100),
            .central = rescaled(tuned.central, 100 - share, 100),
            .landmark = rescaled(tuned.landmark, share, 100)};
}

/// Mixes the colours of the middle and of the features into the one that blocks are compared with.
bool choose_reference(const Subject& subject, const face_roi_stat_t& central, const FeatureColor& features,
                      FaceMeasure& measure)
{
    const FaceBlendWeights& weights = measure.weights;
    // A single block is too little to set the colour that the rest is judged by, so the middle
    // needs two, and the features a weight sum of 2.
    const bool use_central = central.count >= 2 && weights.central != 0;
    const bool use_features = features.wt_sum >= 2 && weights.landmark != 0;
    if (!use_central && !use_features) {
        AWB_LOG(subject.handle.log, "[%d] Face Statistic Error!! Cen(%d, %d), LM(%d, %d) \n", subject.handle.sensor_idx,
                central.count, weights.central, features.wt_sum, weights.landmark);
        return false;
    }

    // Colour and ratio are averaged apart, so `ref_ratio` can differ a little from the ratio of
    // `ref_rgb`; the filter measures from `ref_ratio`.
    RgbMean color;
    PairMean<FaceRatio> ratio;
    if (use_central) {
        color.add(central.mean(), weights.central);
        ratio.add(central.ratio(), weights.central);
    }
    if (use_features) {
        color.add(features.mean(), weights.landmark);
        ratio.add(features.ratio(), weights.landmark);
    }
    measure.ref_rgb = color.value();
    measure.ref_ratio = ratio.value();
    return true;
}

/// The blocks of a window that pass both filters.
struct Filtered {
    face_roi_stat_t whole;
    // Unweighted, unlike `whole`, so the middle's colour is a plain mean of the blocks that
    // passed.
    Rgb central_sum{};
    int32_t central_count = 0;
    ScalarMean distance;
};

Filtered filter_window(const Subject& subject, const FaceLumaBound& bound, const FaceChromaCenter& center,
                       bool favour_midtones)
{
    Filtered filtered;
    for_each_block(subject.window, [&](int32_t x, int32_t y) {
        const Rgb color = subject.blocks.at(x, y);
        // A block outside the luma bound gets the largest distance, so the one comparison below
        // rejects it for brightness and colour alike.
        const int32_t distance = bound.admits(color) ? center.distance(color) : INT32_MAX;
        if (distance >= center.threshold)
            return;
        filtered.distance.add(distance);
        if (favour_midtones)
            filtered.whole.add(color, inverse_luma_weight(color) * midtone_weight(color.g), kMidtoneBits);
        else
            filtered.whole.add(color, inverse_luma_weight(color), kInverseLumaBits);
        if (has_block(subject.central, x, y)) {
            filtered.central_sum += color;
            ++filtered.central_count;
        }
    });
    return filtered;
}

/// What adds to the blocks' own colour distance: an uneven face, and landmarks that are unsure or missing.
int32_t pose_error(const Subject& subject, const FaceMeasure& measure, int32_t feature_score)
{
    const FaceSettings& settings = subject.handle.settings;
    const int32_t landmark_cv = subject.detected().landmark_cv;
    // Without landmarks there is no feature score to weigh in, so the dispersion in the middle
    // counts twice.
    if (landmark_cv < 1)
        return 2 * measure.dist_var;

    const int32_t doubt = 100 - landmark_cv;
    ScalarMean unevenness;
    unevenness.add(measure.dist_var, measure.weights.central);
    unevenness.add(feature_score, measure.weights.landmark);
    // A confidence of 80 leaves a doubt of 20. That is added as it is, or in penalty mode 1 as its
    // square times the gain over 1024: with a gain of 64, 400 * 64 / 1024 = 25.
    return unevenness.value() +
           (settings.pose_pen_mode == 1 ? awb_shift_round(doubt * doubt * settings.pose_pen_gain, 10) : doubt);
}

void rate_measure(const Subject& subject, const Filtered& filtered, int32_t pose, FaceMeasure& measure)
{
    const face_v1_handle_t& handle = subject.handle;
    const auto& [x, y] = handle.settings.common.cv_curve;
    const int32_t error = filtered.distance.value() + pose;
    // The curve has three points, and the middle one picks the segment. With x = 10, 30, 60 and y
    // = 100, 80, 0, an error of 45 lies halfway along the second segment and gives 40.
    const int32_t from = error < x[1] ? 0 : 1;
    measure.chroma_dist = error;
    measure.stat_cv = awb_interp_linear(error, x[from], x[from + 1], y[from], y[from + 1]);
    measure.valid_count = filtered.whole.count;
    measure.color_ratio = rescaled(measure.valid_count, kRatioUnit, area_of(subject.window));
    measure.color_ratio_final = rescaled(measure.color_ratio, measure.stat_cv, 100);
    AWB_LOG(handle.log, "[%d] valid_count = %d, dim = %d, ColorRatio = %d -> %d, StatCV(%d)\n", handle.sensor_idx,
            measure.valid_count, area_of(subject.window), measure.color_ratio, measure.color_ratio_final,
            measure.stat_cv);
}

face_roi_stat_t measure_middle(const Subject& subject, const FaceLumaBound& bound, FaceMeasure& measure)
{
    const auto [total, dist_var] = fstat_get_central_info(subject.handle, subject.blocks, subject.window, bound);
    measure.dist_var = dist_var;
    AWB_LOG(subject.handle.log, "[%d]CentralSumRGB = %d, %d, %d, RG, BG = %d, %d\n", subject.handle.sensor_idx,
            total.sum.r, total.sum.g, total.sum.b, total.ratio().rg, total.ratio().bg);
    return total;
}

face_feature_t measure_features(const Subject& subject, const FaceLumaBound& bound, FaceMeasure& measure)
{
    // Without a weight the features are not looked at: the scores stay 0 and `nearest` stays
    // empty, so the value kept from an earlier face is not replaced.
    if (measure.weights.landmark == 0)
        return {};
    const face_feature_t features =
        measure_face_features(subject.handle, subject.blocks, subject.handle.windows.mgr_faces[subject.index], bound);
    measure.scores = features.scores;
    measure.nearest = features.nearest;
    return features;
}

// The steps depend on each other. The landmark confidence sets the weights, the weights decide
// whether features are measured, and the pose error needs their score and the weights as they are
// before the features may lose theirs. The reference then comes from the middle and the features,
// and only with it can the blocks be filtered and the colours mixed.
void measure_filtered(const Subject& subject, const FilterMode& mode, FaceMeasure& measure)
{
    const FaceSettings& settings = subject.handle.settings;
    const FaceLumaBound bound =
        fstat_get_luma_bound(settings, subject.blocks.sum(subject.window).g, area_of(subject.window));
    measure.weights =
        share_with_landmarks(measure.weights, ramp_at(settings.common.lm_wt, subject.detected().landmark_cv));
    const face_roi_stat_t middle = measure_middle(subject, bound, measure);
    const face_feature_t features = measure_features(subject, bound, measure);
    // Features that give no colour lose their say in the face's colour, but still count against its confidence.
    const int32_t pose = pose_error(subject, measure, measure.scores.*mode.score);
    if (features.color.wt_sum < 1)
        measure.weights.landmark = 0;
    if (!choose_reference(subject, middle, features.color, measure))
        return;

    const FaceChromaCenter center{measure.ref_ratio, settings.common.chroma_thr};
    // A reference with a channel at 0 accepts no block. The empty result is still rated, so the
    // pose error is recorded with a count of 0.
    const Filtered filtered =
        has_all_channels(measure.ref_rgb) ? filter_window(subject, bound, center, mode.favour_midtones) : Filtered{};
    rate_measure(subject, filtered, pose, measure);

    const face_roi_stat_t& whole = filtered.whole;
    const Rgb feature_rgb =
        measure.weights.landmark != 0 ? filtered_feature_color(features, subject.blocks, bound, center) : Rgb{};
    measure.central_rgb = mean_of(filtered.central_sum, filtered.central_count);
    // In mode 3 the weight sum holds the midtone factor too, which the shift takes back before the
    // division.
    measure.face_inv_rgb =
        rescaled(whole.inv, 16, mode.favour_midtones ? awb_shift_round(whole.wt_sum, kMidtoneBits) : whole.wt_sum);
    measure.face_rgb = blend(whole.mean(), measure.central_rgb, feature_rgb, measure.weights);
}

} // namespace

FaceMeasure fstat_get_stat_result(const face_v1_handle_t& handle, int32_t index)
{
    FaceMeasure measure{.weights = tuned_blend_weights(handle.settings.common)};
    // A buffer shorter than the grid would be read past its end, so the measure stays blank but
    // for its weights.
    if (std::ssize(handle.stat_buf) < handle.config.win_count())
        return measure;

    const face_win_t& window = handle.windows.mgr_faces[index].scaled;
    const Subject subject{handle, index, {handle.stat_buf, handle.config.win_num_x}, window, central_region(window)};
    // Values other than 0, 1 and 2 are measured like mode 3.
    const int32_t mode = handle.settings.common.stat_mode;
    if (mode == 0)
        fstat_get_stat_result_mode0(subject, measure);
    else if (mode == 1)
        fstat_get_stat_result_mode1(subject, measure);
    else
        measure_filtered(subject, mode == 2 ? kMode2 : kMode3, measure);
    return measure;
}

} // namespace awb
