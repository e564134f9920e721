// The requests of tuning and simulation tools.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "runtime/control.h"

namespace awb {

/// Serves an `awb_algo_dbg_ctrl_id_t`.
awb_result_t serve_debug_request(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
