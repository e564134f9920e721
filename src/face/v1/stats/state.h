// What the statistics step finds out about the frame's faces.
#pragma once

#include <cstdint>
#include <optional>

#include "chroma_eq/face.h"
#include "face/v1/arithmetic.h"
#include "face/v1/short_list.h"

namespace awb {

/// The numbers appear in the debug information.
enum class FaceStatType : int32_t { kWindow = 0, kSkinMap = 2 };

/// How the colours of the whole window, its middle and the facial features are mixed.
struct FaceBlendWeights {
    int32_t whole = 0;
    int32_t central = 0;
    int32_t landmark = 0;
};

/// How much the facial features disagree in colour; lower is better.
struct FaceFeatureScores {
    int32_t disp_score = 0; ///< their dispersion, and a penalty for each that is missing
    int32_t cand_score = 0; ///< the same with the cheeks' distance from the brow, forgiving light from one side
    int32_t lat_wt = 0;     ///< how much the face looks lit from one side, percent
    int32_t lat_adj = 0;    ///< what is forgiven for that
};

/// The light whose skin lies nearest to a point, as the last weighing by distance found it.
struct FaceNearestLight {
    int32_t distance = 0;
    int32_t light = 0;
};

struct FaceMeasure {
    FaceStatType stat_type = FaceStatType::kWindow;
    int32_t face_size = 0; ///< the face's weight: its area, less for an odd colour and 0 for an unusable one
    Rgb face_rgb{};        ///< 0 for a face that is too dark or too bright

    /// The mean in which dark and bright blocks count alike. Its scale is 1 in statistics mode 2, 16 in mode 3 and 1/4
    /// from the skin map.
    Rgb face_inv_rgb{};
    Rgb central_rgb{};
    Rgb ref_rgb{}; ///< blocks too unlike this colour are left out
    FaceRatio ref_ratio;

    int32_t valid_count = 0;       ///< blocks used
    int32_t color_ratio = 0;       ///< their share of the face, in 1/1000
    int32_t color_ratio_final = 0; ///< the same, times `stat_cv`
    int32_t chroma_dist = 0;       ///< the measuring error
    int32_t stat_cv = 0;           ///< the confidence that it leaves, percent
    int32_t dist_var = 0;          ///< the colour dispersion in the middle of the window
    FaceBlendWeights weights;
    FaceFeatureScores scores;
    std::optional<FaceNearestLight> nearest; ///< what weighing the landmark features by distance found last
};

/// A face that the assist predicts for by itself.
struct faceast_face_t {
    int32_t mgr_face_idx = 0; ///< its window
    int32_t race = 0;
    int32_t race_cv = 0;
    int32_t size_ratio = 0; ///< share of the frame's blocks, in 1/1000
    Rgb color{};
    awb_xy_t xy{};
    int32_t weight = 0; ///< by size and race
};

/// All faces together, each by its size.
struct FaceAverage {
    int32_t max_size = 0;
    int32_t max_size_idx = 0; ///< the window of the largest usable face
    int32_t final_size_sum = 0;
    Rgb rgb{};
    Rgb inv_rgb{};
    FaceRatio ratio;
    int32_t rb_ratio = 0;
    awb_xy_t xy{};
    int32_t color_ratio_raw = 0;
    int32_t color_ratio = 0;

    /// The largest face's share of the frame, 100000 for all of it.
    int32_t size_ratio() const { return awb_div_round(max_size, 40); }
};

struct FaceStatistics {
    ShortList<FaceMeasure, AWB_MAX_FACES> faces; ///< one for each window
    ShortList<faceast_face_t, AWB_MAX_FACES> fd_map;
    FaceAverage average;

    FaceMeasure largest() const { return faces.at_or_blank(average.max_size_idx); }

    void clear()
    {
        faces.clear();
        fd_map.clear();
        average = {};
    }
};

} // namespace awb
