// The preference models, fed from an instance.
#pragma once

#include <cstdint>

#include "preference/class_shift.h"

namespace awb {

struct awb_inst_t;

/// The class shift for a calibrated `color` under `light`, at the frame's light value.
ClassShift class_shift_of(const awb_inst_t& inst, int32_t light, const Rgb& color);

/// Scales the target's red and blue by the factors tuned for its colour.
void prefer_color_v20(awb_inst_t& inst);

} // namespace awb
