// The colour that a light is expected to have from the light value alone: bright scenes are outdoors.
#pragma once

#include <cstdint>
#include <span>

#include "chroma_eq/tuning/common.h"
#include "chroma_eq/tuning/gen1.h"

namespace awb {

/// The points of the spatial gains, by awb_spatial_gain.
using SpatialPoints = std::span<const awb_xy_t, AWB_SPAT_GAIN_NUM>;

struct SpatialCurve {
    awb_bounds_t knees; ///< light values of the low and the high point
    int32_t dark_knee;  ///< where AWB_SPATIAL_BLEND arrives at the low point
    int32_t mode;       ///< awb_spatial_mode
};

/// CWF and DF have points of their own. Any other `light`, AWB_LIGHT_NONNEU too, takes the common ones.
awb_xy_t prefV2_interp_gain(SpatialPoints points, int32_t light_value, int32_t light, const SpatialCurve& curve);

} // namespace awb
