// The colour of a face's features, each trusted as far as it looks like skin under some light.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "face/v1/handle.h"
#include "face/v1/stats/feature_regions.h"
#include "face/v1/stats/region.h"

namespace awb {

/// The features' mean colours by their weights.
struct FeatureColor {
    Rgb sum{};
    int32_t wt_sum = 0;
    Rgb inv{}; ///< the plain total of their luma-weighted sums

    /// A feature without blocks adds nothing.
    void add(const face_roi_stat_t& feature, int32_t weight);

    Rgb mean() const { return mean_of(sum, wt_sum); }
    FaceRatio ratio() const { return ratio_of(inv); }
};

struct face_feature_t {
    SkinPatches regions{};
    std::array<int32_t, kSkinPatchCount> weights{}; ///< percent
    FaceFeatureScores scores;
    FeatureColor color;
    std::optional<FaceNearestLight> nearest; ///< what weighing the features by distance found last
};

face_feature_t measure_face_features(const face_v1_handle_t& handle, const FaceBlocks& blocks, const FaceWindow& window,
                                     const FaceLumaBound& bound);

/// The features' colour again, from only those of their blocks that are near `center`.
Rgb filtered_feature_color(const face_feature_t& features, const FaceBlocks& blocks, const FaceLumaBound& bound,
                           const FaceChromaCenter& center);

} // namespace awb
