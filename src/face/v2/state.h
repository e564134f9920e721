// What version 2 knows of each face, of each group of faces, and of all of them together.
#pragma once

#include <array>
#include <cstdint>

#include "face/landmarks.h"
#include "face/records.h"
#include "face/v2/arithmetic.h"
#include "face/v2/estimate/moves.h"

namespace awb {

/// How a face is measured. These numbers and the next appear in the debug information.
enum FaceProcType : int32_t { kProcBox = 0, kProcLandmarks = 1, kProcAifa = 2, kProcUnusable = 3 };

enum FaceProcStatus : int32_t {
    kProcPending = 0,
    kProcMeasured = 1,
    kProcAifaShortStatistics = 2,
    kProcAifaNoStatistics = 3,
    kProcAifaWrongFormat = 4, ///< the map's size or version
    kProcAifaNoMap = 5,
    kProcNoStatistics = 7,
    kProcAllRejected = 8,
};

/// What surrounds a segmented face. The ratios are shares of its widened box.
struct FaceBackground {
    int32_t bg_glevel = 0;
    int32_t bg_area_ratio = 0;
    int32_t bright_bg_glevel = 0;
    int32_t bright_bg_ratio = 0;
};

/// A face lasts from one detection to the next, and is measured and graded again in every frame between them.
struct face_v2_face_t {
    FaceProcType proc_type = kProcBox;
    FaceProcStatus proc_status = kProcPending;
    int32_t group_idx = 0;
    int32_t race_idx = 0; ///< 0..3 or AWB_FACE_RACE_NONE
    int32_t race_conf = 0;

    // In statistic blocks. An unusable face has none of these.
    face_win_t box{};
    face_win_t center_box{};
    face_win_t ext_box{};
    int32_t box_area = 0;
    int32_t center_area = 0;
    std::array<awb_landmark_t, AWB_LANDMARK_NUM> landmark{};
    int32_t lm_conf = 0;
    SkinPatches lm_box{};

    // The measurement.
    RatioColor color;
    awb_xy_t face_xy{};
    int32_t blk_count = 0; ///< blocks that went into the colour
    int32_t variance = 0;  ///< their mean chroma distance from the reference colour
    int32_t aifa_conf = 0; ///< their mean confidence in the map
    FaceBackground background;

    // The grades.
    int32_t blk_ratio_inv = 0; ///< the unused share of the box
    int32_t size_ratio = 0;
    int32_t input_conf = 0;
    int32_t variance_conf = 0;
    int32_t ratio_conf = 0;
    int32_t stat_conf = 0;
    int32_t backlight_conf = 0;
    int32_t proc_weight = 0;
    int32_t size_weight = 0;
    int32_t chroma_weight = 0;
    int32_t final_weight = 0;
};

/// An entry of a LUT's two outer axes, and its share of a prediction.
struct FaceLutNode {
    awb_xy_t key{};
    float weight = 0;
};

using FaceLutNodes = std::array<FaceLutNode, 4>;

/// A predicted neutral and the LUT entries that it came from.
struct face_v2_lut_eval_t {
    struct Side {
        FaceLutNodes base_nodes{}; ///< of the LUTs for any race
        FaceLutNodes race_nodes{};
    };
    std::array<Side, 2> sides{};
    awb_xy_t neutral{};
};

/// What a group or the result keeps while it fades without faces.
struct SkinEstimate {
    RatioColor color;
    awb_xy_t face_xy{};
    awb_xy_t neut_xy{};
    awb_gain_t gain{};
    int32_t stat_conf = 0;
};

struct face_v2_group_t {
    int32_t count = 0; ///< of this frame's faces
    int32_t race_idx = 0;
    int32_t race_conf = 0;
    SkinEstimate estimate;
    face_v2_lut_eval_t lut_eval;
    int32_t backlight_conf = 0;
    int32_t size_sum = 0;

    Smoothed<awb_xy_t> smooth_face;
    Smoothed<awb_xy_t> smooth_neut;
    awb_gain_t smooth_gain{};

    int32_t size_weight = 0;
    int32_t race_weight = 0;
    int32_t chroma_weight = 0;
    int32_t target_weight = 0;
    Smoothed<int32_t> final_weight;
};

using FaceGroups = std::array<face_v2_group_t, AWB_FACE_GROUPS>;

/// How sure it is that a person is the subject.
struct PersonConfidence {
    int32_t person_conf = 0;
    int32_t smooth_person_conf = 0;
    int32_t face_conf = 0;
    int32_t smooth_face_conf = 0;
    int32_t pd_conf = 0;
};

struct face_v2_res_t {
    int32_t grp_cnt = 0;       ///< groups with weight
    int32_t valid_grp_cnt = 0; ///< those of them that have faces
    SkinEstimate estimate;     ///< the mean of the groups' smoothed points
    int32_t cct = 0;
    int32_t size_ratio = 0;
    int32_t size_conf = 0;
    int32_t backlight_conf = 0;

    Smoothed<awb_xy_t> smooth_face;
    Smoothed<awb_gain_t> smooth_gain;
    awb_xy_t smooth_neut{};
    int32_t smooth_cct = 0;
    Smoothed<int32_t> smooth_size_ratio;
    Smoothed<int32_t> smooth_size_conf;
    Smoothed<int32_t> smooth_backlight_conf;

    int32_t stable_stride = 0; ///< what this frame added to the score
    int32_t stable_score = 0;
    int32_t stable_conf = 0;
    int32_t target_conf = 0; ///< where `final_conf` is heading
    int32_t final_conf = 0;
    int32_t conf_diff = 0;
    int32_t gain_diff = 0; ///< between the gain and the smoothed one, relative

    PersonConfidence person;
};

inline constexpr int32_t kNobody = -1;

/// The main person of this frame.
struct face_v2_pd_state_t {
    int32_t pd_flag = 0; ///< non-zero: one was looked for
    int32_t person_idx = kNobody;
    face_win_t person_box{};
    int32_t person_size = 0;
    int32_t max_face_idx = kNobody;
    int32_t max_face_size = 0;
};

} // namespace awb
