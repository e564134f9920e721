// What the face assist predicts, how far it trusts that, and what it remembers of earlier frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/tuning/face_v1.h"
#include "face/v1/stats/state.h"
#include "instance/light_stats.h"
#include "runtime/ring.h"

namespace awb {

/// Where grey lies, if a colour is skin.
struct faceast_pred_t {
    awb_xy_t target{};             ///< where skin would lie under the same mixture of lights
    awb_xy_t face_target_offset{}; ///< the colour's point minus that
    int32_t tol = 0;
    awb_xy_t shift{}; ///< the part of the offset beyond the tolerance, which is put down to the light
    awb_xy_t neut{};  ///< after that shift
    Rgb rgb{};        ///< the neutral at the face's level
    awb_face_mult_t mult{};
    awb_gain_t gain{}; ///< relative to the light point of shade
    int32_t light = 0; ///< the light area that holds the neutral, or AWB_LIGHT_NONNEU
};

inline constexpr faceast_pred_t kFailedFacePrediction{
    .mult = {AWB_GAIN_UNIT, AWB_GAIN_UNIT}, .gain = kUnityGain, .light = AWB_LIGHT_NONNEU};

/// Skin under each light.
using LightSkinPoints = PerLight<awb_xy_t>;

/// How much each light makes of a point's colour.
struct FaceLightWeights {
    std::optional<PerLight<int32_t>> weights; ///< nothing when no light is near
    std::optional<FaceNearestLight> nearest;  ///< only from the weights by distance, and then also when they fail
};

/// A face of the race mode's list, with its own prediction.
struct FaceListEntry : faceast_face_t {
    std::array<int32_t, AWB_FACE_REF_ENTRIES> ref_wei{};
    faceast_pred_t pred;
    int32_t face_wei = 0; ///< its weight in the combined prediction
};

/// One value for each light, and a last one for the blocks of no light.
using PerLightBucket = std::array<int32_t, AWB_LIGHT_NONNEU + 1>;

/// In percent.
struct faceast_conf_t {
    int32_t p0 = 0;      ///< by the face's size
    PerLightBucket p1{}; ///< by the light value
    int32_t p2 = 0;      ///< by the neutral's shift
    int32_t p3 = 0;      ///< by stability
    int32_t p4 = 0;      ///< by the share of the face's blocks that were used
    PerLightBucket p{};  ///< their product
};

/// One frame's outcome, or the mean of several.
struct faceast_tmp_entry_t {
    awb_xy_t face_xy{};
    awb_xy_t neut_xy{};
    awb_gain_t gain{};
    int32_t tol = 0;
};

/// The bits of a stability verdict.
enum FaceStability : int32_t {
    kFaceStable = 1,
    kFaceJustAppeared = 2,
    kFaceColorUnstable = 4,
};

struct FaceStabilityState {
    int32_t status = 0;
    int32_t stable_cnt = 0; ///< up in a stable frame, down in any other
    int32_t delay_cnt = 0;  ///< appearances since the last stable frame
    int32_t unstable_cnt = 0;
    Ring<faceast_tmp_entry_t> history;
    faceast_tmp_entry_t average; ///< of the history, when it was last compared with
};

/// All of it is cleared when the face has gone for good.
struct FaceAssistState {
    bool enable = false;
    bool face_detect = false;
    bool face_gone = false; ///< the last result is being held

    int32_t size_ratio = 0;
    awb_xy_t face_xy_orig{};
    awb_xy_t face_xy{}; ///< smoothed
    LightSkinPoints ref_xy{};
    PerLight<int32_t> ref_wei{};
    /// Of every weighing by distance, the face's own and those of its features, and kept until the next.
    FaceNearestLight nearest;
    faceast_pred_t pred;
    awb_gain_t face_gain{}; ///< the predicted gain, smoothed; it decides only whether a result can be held

    FaceStabilityState stability;
    faceast_conf_t conf;
    int32_t conf_smooth_ratio = 0; ///< how far the confidences and the gain lag behind their targets
    int32_t gain_smooth_ratio = 0;
    PerLightBucket calcp3_dist{}; ///< of each light from the neutral, when it was last asked about
    int32_t calcp3_nonneu_share = 0;

    /// The last run that succeeded.
    struct Previous {
        bool face_detect = false; ///< stays set during a hold: a face that returns then is not a new one
        awb_xy_t face_xy{};
        int32_t light = 0;
        awb_gain_t gain{};
        faceast_conf_t conf;
    } prev;
    int32_t prev_lv = 0;
    faceast_tmp_entry_t tempo; ///< what is held when the face goes
    /// The gain of `tempo` as the last face frame left it. Unlike that, it starts at 0, so that a hold needs a face.
    awb_gain_t saved_face_gain{};
};

/// The race mode's part of the last prediction. It is apart because it is large, and emptying it clears it.
struct FaceList {
    ShortList<FaceListEntry, AWB_MAX_FACES> faces;
    int32_t main_idx = 0;                                     ///< the first of the greatest weight
    std::array<awb_xy_t, AWB_FACE_REF_ENTRIES> ref_neut_xy{}; ///< at the frame's light value
    awb_xy_t avg_xy{};                                        ///< of the faces' neutrals

    void clear()
    {
        faces.clear();
        main_idx = 0;
        avg_xy = {};
    }
};

} // namespace awb
