// The control ids that the second generation serves.
#pragma once

#include "instance/slot.h"

namespace awb {

/// The common handler has seen the id first.
awb_result_t awb2_algo_ctrl(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
