// The control ids that the first generation serves.
#pragma once

#include "instance/slot.h"

namespace awb {

awb_result_t awb1_ctrl(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
