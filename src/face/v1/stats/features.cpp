/*
 * Turns five small patches of a face into one weighted colour, with scores for how well the
 * patches agree. measure_face_features places the patches, sums their blocks, rates each patch's
 * colour against the reference skin points, and then derives the scores and weights from those
 * ratings. Each step needs the result of the one before, and the arrays they share are indexed by
 * the same patch number. filtered_feature_color is a second pass: it reuses the regions and
 * weights of the first and sums the blocks again with a colour filter.
 */
#include "face/v1/stats/features.h"

#include <algorithm>
#include <optional>

#include "face/v1/assist/prediction.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

// Indexed by patch number, so the order has to match the one in which place_face_features returns
// its regions: forehead, brow, nose, left cheek, right cheek.
constexpr std::array<const char*, kSkinPatchCount> kFeatureNames{"FH", "CE", "VN", "LC", "RC"};
constexpr int32_t kFeatureLogMark = 7137; ///< log readers know the weight error by this number

/// How much further the cheeks are from each other than from the brow, to how surely the light comes from one side.
constexpr awb_face_ramp_t kSideLightRamp{60, 200, 0, 100};

using FeatureStats = std::array<face_roi_stat_t, kSkinPatchCount>;

/// What the assist makes of each feature's colour.
struct Ratings {
    // Set before the lights are weighed, so a feature that fails there still has its position. One
    // whose statistics are unusable stays at 0, 0.
    std::array<awb_xy_t, kSkinPatchCount> xy{};
    std::array<faceast_pred_t, kSkinPatchCount> prediction{};
    // Counts the features whose lights could be weighed, including those for which the prediction
    // itself then failed.
    int32_t valid_num = 0;
    std::optional<FaceNearestLight> nearest; ///< of the last feature that was weighed by distance
};

FeatureStats fstat_get_feature_info(const face_feature_t& features, const FaceBlocks& blocks,
                                    const FaceLumaBound& bound)
{
    FeatureStats stats;
    std::ranges::transform(features.regions, stats.begin(),
                           [&](const face_win_t& region) { return fstat_get_roi_stat(blocks, region, bound); });
    return stats;
}

void log_feature(const face_v1_handle_t& handle, int32_t id, const face_roi_stat_t& stat, const Ratings& ratings)
{
    const awb_xy_t xy = ratings.xy[id];
    AWB_LOG(handle.log,
            "[%d]%s - SumRGB,%d,%d,%d, ValidCnt,%d, YInvSumRGB,%d,%d,%d, YInvCnt,%d, InvRG,BG = %d, %d, XY = %d, %d, "
            "faceXY,%4d,%4d, ShiftY,%4d, shiftYNoTol,%d \n",
            handle.sensor_idx, kFeatureNames[id], stat.sum.r, stat.sum.g, stat.sum.b, stat.count, stat.inv.r,
            stat.inv.g, stat.inv.b, stat.wt_sum, stat.ratio().rg, stat.ratio().bg, xy.x, xy.y, xy.x, xy.y,
            ratings.prediction[id].shift.y, ratings.prediction[id].face_target_offset.y);
}

Ratings fstat_get_feature_skin_color_rect(const face_v1_handle_t& handle, const FeatureStats& stats)
{
    Ratings ratings;
    for (int32_t id = 0; id < kSkinPatchCount; ++id) {
        const face_roi_stat_t& stat = stats[id];
        // Blocks that were counted don't guarantee a usable sum: each block's weighted channels
        // are divided by 16 and rounded, so a weak channel can end up as 0.
        if (stat.wt_sum < 1 || !has_all_channels(stat.inv)) {
            AWB_LOG(handle.log,
                    "[%d]FeatureColor - ROI statistic error!! YInvRGB(%d,%d,%d), WeiCount(%d), ValidCnt(%d)\n",
                    handle.sensor_idx, stat.inv.r, stat.inv.g, stat.inv.b, stat.wt_sum, stat.count);
            continue;
        }
        const awb_xy_t xy = ratings.xy[id] = awb_rgb_to_xy_norm(stat.inv, handle.config.rotation);
        const LightSkinPoints skin = reference_skin_points(handle, stat.mean().g);
        const FaceLightWeights weighing = weigh_lights(handle, xy, skin);
        // Taken before the check of the weights, so a feature that is skipped below can still
        // supply it. A later feature replaces an earlier one's, but one without a nearest light
        // leaves it alone.
        if (weighing.nearest)
            ratings.nearest = weighing.nearest;
        if (!weighing.weights) {
            AWB_LOG_ALWAYS(handle.log, "[%d][%s] Err: %5d:, %s", handle.sensor_idx, __func__, kFeatureLogMark,
                           "FeatureColor");
            continue;
        }
        // A failed prediction is replaced by a fixed one, which fstat_get_feature_candidate then
        // turns into this feature's weight like any other.
        ratings.prediction[id] =
            faceast_predict_neutral(handle, xy, stat.mean().g, skin, *weighing.weights).value_or(kFailedFacePrediction);
        ++ratings.valid_num;
    }
    // A loop of its own, so that the skipped features get their line too, with whatever was stored
    // for them.
    for (int32_t id = 0; id < kSkinPatchCount; ++id)
        log_feature(handle, id, stats[id], ratings);
    return ratings;
}

FaceFeatureScores fstat_get_feature_score(const FeatureStats& stats, const Ratings& ratings)
{
    FaceFeatureScores scores;
    scores.disp_score = dispersion_score(ratio_spread(stats, ratings.valid_num), ratings.valid_num, kSkinPatchCount);
    scores.cand_score = scores.disp_score;
    // Side light is judged from the brow and both cheeks together. If one of them has no blocks,
    // the dispersion alone is the candidate score and the lateral values keep their defaults.
    if (std::min({stats[kBrowPatch].count, stats[kLeftCheekPatch].count, stats[kRightCheekPatch].count}) < 1)
        return scores;

    const auto distance = [&](SkinPatch a, SkinPatch b) {
        return static_cast<int32_t>(awb_dist_approx(ratings.xy[a], ratings.xy[b]));
    };
    const int32_t to_brow = std::min(distance(kBrowPatch, kLeftCheekPatch), distance(kBrowPatch, kRightCheekPatch));
    const int32_t between_cheeks = distance(kLeftCheekPatch, kRightCheekPatch);
    // Example: with the cheeks 230 apart and the nearer one 100 from the brow, the difference of
    // 130 is halfway along the ramp and gives a weight of 50. The adjustment below is then 50 *
    // 230 / 500 = 23.
    scores.lat_wt = ramp_at(kSideLightRamp, between_cheeks - to_brow);
    scores.lat_adj = clamp_percent(rescaled(scores.lat_wt, between_cheeks, 500));
    // The distance to the brow counts against the face only as far as side light does not explain
    // it. In the example above, 50 of the 100 remain and 23 are taken off, so the score is the
    // dispersion plus 27. The adjustment can exceed what is added, hence the floor of 0.
    scores.cand_score = std::max(scores.disp_score + rescaled(to_brow, 100 - scores.lat_wt, 100) - scores.lat_adj, 0);
    return scores;
}

void fstat_get_feature_candidate(const face_v1_handle_t& handle, const FeatureStats& stats, const Ratings& ratings,
                                 face_feature_t& features)
{
    // The statistics come before the assist, so this is the light of the previous frame.
    const int32_t light = handle.ast.pred.light;
    FeatureColor& color = features.color;
    for (int32_t id = 0; id < kSkinPatchCount; ++id) {
        // A feature without blocks keeps the weight 0 that it was initialised with, and
        // filtered_feature_color relies on that array later.
        if (stats[id].count < 1)
            continue;
        const faceast_pred_t& prediction = ratings.prediction[id];
        features.weights[id] =
            shift_confidence(shift_weight(handle.settings, light, prediction.neut.x, prediction.face_target_offset.y));
        color.add(stats[id], features.weights[id]);
    }
    AWB_LOG(handle.log,
            "[%d]FaceFeaCan WeightSumRGB,%d,%d,%d, WeightCount,%d, RG, BG = %d, %d, calc. by YInvSumRGB,%d, %d, %d\n",
            handle.sensor_idx, color.sum.r, color.sum.g, color.sum.b, color.wt_sum, color.ratio().rg, color.ratio().bg,
            color.inv.r, color.inv.g, color.inv.b);
}

} // namespace

void FeatureColor::add(const face_roi_stat_t& feature, int32_t weight)
{
    if (feature.count < 1)
        return;
    // Adds the feature's mean times its weight, so a large patch has no more say than a small one
    // of equal weight. Example: a channel sum of 9000 over 30 blocks at weight 50 adds 15000, and
    // mean() divides by the weights again to get 300.
    sum += rescaled(feature.sum, weight, feature.count);
    wt_sum += weight;
    // Not weighted, so ratio() follows the number and level of the blocks, and even a feature of
    // weight 0 takes part in it.
    inv += feature.inv;
}

face_feature_t measure_face_features(const face_v1_handle_t& handle, const FaceBlocks& blocks, const FaceWindow& window,
                                     const FaceLumaBound& bound)
{
    face_feature_t features{.regions = place_face_features(handle.detected(window), window.scaled, handle.config)};
    const FeatureStats stats = fstat_get_feature_info(features, blocks, bound);
    const Ratings ratings = fstat_get_feature_skin_color_rect(handle, stats);
    features.scores = fstat_get_feature_score(stats, ratings);
    fstat_get_feature_candidate(handle, stats, ratings, features);
    features.nearest = ratings.nearest;
    return features;
}

Rgb filtered_feature_color(const face_feature_t& features, const FaceBlocks& blocks, const FaceLumaBound& bound,
                           const FaceChromaCenter& center)
{
    RgbMean color;
    for (int32_t id = 0; id < kSkinPatchCount; ++id) {
        const face_roi_stat_t stat = fstat_get_roi_stat_chroma(blocks, features.regions[id], bound, center);
        // The weight still comes from the first pass, although the mean is now that of fewer
        // blocks. A patch with no block near the centre is left out together with its weight, so
        // it does not darken the result.
        if (stat.count > 0)
            color.add(stat.mean(), features.weights[id]);
    }
    return color.value();
}

} // namespace awb
