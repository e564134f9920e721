// The tuning of version 2, and those of its levels that follow the exposure.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "face/v2/arithmetic.h"

namespace awb {

/// How much higher the statistics' levels are than those that the tuning was made for.
struct LevelScale {
    int32_t hdr_ratio = 100; ///< percent
    int32_t midtone_gain = kFaceUnit;

    bool operator==(const LevelScale&) const = default;
};

/// The tuned levels on the scale of the statistics.
struct ScaledLevels {
    LevelScale scale;
    int32_t luma_rej_tol = 0;
    int32_t bright_bg_luma = 0;
    std::array<int32_t, 1024> luma_weights{};

    int32_t luma_weight(int32_t glevel) const
    {
        return luma_weights[std::clamp<int32_t>(glevel >> 6, 0, luma_weights.size() - 1)];
    }
};

ScaledLevels scale_levels(const awb_faceawb_Param& tuning, LevelScale scale);

/// The weight of a face, a group or all groups by their share of the frame.
int32_t face_size_weight(const awb_faceawb_Param& tuning, int32_t size_ratio);

/// The weight of a face or a group by how likely its neutral is as a light.
int32_t face_chroma_weight(const awb_faceawb_Param& tuning, awb_xy_t neutral);

} // namespace awb
