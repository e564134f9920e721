// The control ids that the first generation serves.
#pragma once

#include "instance/slot.h"

namespace awb {

/// The ids that the common handler leaves to this generation; E_LIBAWB_UNSUPPORT for any other.
awb_result_t awb1_ctrl(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
