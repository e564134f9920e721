// The boxes by which a parent block near the edge of a light area is shared among the neighbouring lights.
#pragma once

#include "chroma_eq/tuning/calibration.h"
#include "chroma_eq/tuning/gen1.h"
#include "runtime/light_area.h"

namespace awb {

/// Assumes the usual layout: T over or left of WF, F over CWF, D over DF, and S, from warm to cool.
LightWeightTable calc_light_area_bound(const awb_awbarea_Param& areas, const awb_statsmooth_Param& smoothing);

} // namespace awb
