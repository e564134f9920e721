// The parts of the tuning that a host can read back, some of them adjusted to the current exposure.
#pragma once

#include <cstdint>

#include "instance/instance.h"
#include "runtime/control.h"

namespace awb {

/// Writes the part that an `awb_param_index` names. False for any other index and for an output of the wrong size.
[[nodiscard]] bool read_back_tuning(const awb_inst_t& inst, uint32_t index, ControlOutput out);

} // namespace awb
