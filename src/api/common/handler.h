// The control handler that both generations share.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "instance/slot.h"
#include "runtime/control.h"

namespace awb {

/// E_LIBAWB_UNSUPPORT for an id that it does not serve, E_LIBAWB_INVALID_PARAM for a record that it refuses, and
/// E_LIBAWB_INVALID_INSTANCE for a slot without an instance.
awb_result_t awb_algo_control_ctrl_cmn(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
