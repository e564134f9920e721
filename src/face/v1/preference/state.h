// What the face preference works out in a frame, and carries into the next.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/face_v1.h"
#include "face/v1/arithmetic.h"
#include "instance/light_stats.h"

namespace awb {

inline constexpr int32_t kFullSaturation = 100000;
inline constexpr int32_t kFullHue = 360000;

/// From red to yellow: the hues that skin may be given.
inline constexpr awb_bounds_t kSkinHues{1000, 60000};

/// A face under some gain.
struct FaceLook {
    FaceRatio ratio;
    awb_hue_sat_t color{};
};

struct FaceGenderState {
    int32_t prob = 0; ///< that a female face is in the scene, percent
    awb_hue_sat_t offset{};
    int32_t ratio = 0; ///< factor on the share of lowered saturation
};

/// The quadratic whose two roots are the factors on the R gain that give the face its target hue.
struct FaceHueEquation {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    std::array<int32_t, 3> h{}; ///< lower limits of `h_ctrl`
    int32_t h_ctrl = 0;         ///< the product of the R and B factors is the inverse of this
};

/// The share of the correction that lowers the saturation, and the parts of which it is the largest. All in percent.
struct FaceOversaturation {
    int32_t keep_sat = 0; ///< the share at which the saturation stays as it is
    int32_t sat = 0;
    int32_t lv = 0;
    int32_t high_ct = 0;
    int32_t mid_ct = 0;
    int32_t low_ct = 0;
    int32_t share = 0;
};

/// The factors on the R and B gains, and how they came about.
struct FaceCorrection {
    FaceHueEquation equation;
    int32_t ctrl = 0; ///< the equation's `h_ctrl`, smoothed
    int32_t no_solution_cnt = 0;
    FaceRatio add_sat_ratio;    ///< reaches the hue and raises the saturation
    FaceRatio reduce_sat_ratio; ///< reaches the hue and lowers it

    /// The largest change of a gain, in 1/1000.
    int32_t tuned_restrict = 0;
    int32_t pale_restrict = 0; ///< for this face's saturation
    int32_t lv_restrict = 0;   ///< and at this light value
    int32_t curr_restrict = 0; ///< smoothed
    awb_bounds_t under_sat{};

    FaceOversaturation oversat;
    int32_t curr_oversat = 0; ///< smoothed
    FaceRatio gain_ratio;
};

/// The confidences whose product `p` is the preference's strength, in percent.
struct FacePreferenceStrength {
    int32_t p0 = 0;      ///< by size
    int32_t curr_p0 = 0; ///< smoothed
    int32_t p1 = 0;      ///< by light and light value
    int32_t p2 = 0;      ///< by the face's R/G
    int32_t p3 = 0;      ///< by its B/G
    int32_t p4 = 0;      ///< by its level
    int32_t p = 0;
};

struct FaceSpatialBlend {
    int32_t neutral_num = 0;
    int32_t p0 = 0; ///< by the face's size
    int32_t p1 = 0; ///< by the neutral blocks
    int32_t prob = 0;
    awb_gain_t gain{};
};

/// All of it is cleared when the face has gone for good.
struct FacePreferenceState {
    bool enable = false;

    awb_gain_t ori_gain{};
    awb_gain_t ref_gain{};
    PerLight<int32_t> light_prob{};
    int32_t size_ratio = 0;

    FaceGenderState gender;
    awb_hue_sat_t ref_target{};
    awb_hue_sat_t target{}; ///< smoothed
    FaceRatio ori_face;     ///< under the frame's gain
    FaceLook curr_face;     ///< smoothed

    FaceCorrection correction;
    awb_gain_t lv_gain{};   ///< the tuned gain at the frame's light value
    awb_gain_t face_gain{}; ///< the frame's gain with the whole correction and that
    FacePreferenceStrength strength;
    FaceSpatialBlend spatial;
    awb_gain_t target_gain{};
    awb_gain_t out_gain{};
    FaceLook out_face;

    /// The last video frame with a face.
    struct Previous {
        FaceRatio face;
        awb_hue_sat_t target{};
        int32_t lv = 0;
        awb_gain_t awb_gain{};
    } prev;

    int32_t tempo_prob = 0; ///< the share of the held gain: 100 while there is a face
    awb_gain_t hold_gain{};

    static FacePreferenceState with_unity_gains()
    {
        return {.ori_gain = kUnityGain,
                .ref_gain = kUnityGain,
                .lv_gain = kUnityGain,
                .face_gain = kUnityGain,
                .target_gain = kUnityGain};
    }
};

} // namespace awb
