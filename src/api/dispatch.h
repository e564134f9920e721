// Routes a control request: to the slot itself, or to the common handler and then the generation.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "instance/slot.h"
#include "runtime/control.h"

namespace awb {

awb_result_t awb_algo_ctrl_dispatch(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
