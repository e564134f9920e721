// A parent block as the detectors of special scenes see it.
#pragma once

#include <cstdint>

#include "chroma_eq/assists.h"
#include "chroma_eq/tuning/gen1.h"
#include "runtime/detection.h"

namespace awb {

/// The scale on which the assists and the extra colours say how much less a parent block is to count. This much or
/// more removes it.
inline constexpr int32_t kFullReduction = 32;

struct BlockSample {
    awb_xy_t xy{};
    int32_t green = 0; ///< summed over its blocks, 8 bits each
    int32_t count = 0;
    int32_t level = 0;                   ///< the mean green
    int32_t scene_class = SA_CLASS_NONE; ///< by the sun assist
    bool classified = false;             ///< the sun assist acts
};

} // namespace awb
