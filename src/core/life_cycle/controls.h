// The control ids that go to a generation and that both serve in the same way.
#pragma once

#include <span>

#include "core/control_row.h"
#include "instance/slot.h"

namespace awb {

/// Serves an id from the generation's `own` table or from the shared one. `name` is the generation's in the log.
awb_result_t serve_generation_control(awb_algo_handle_t& slot, std::span<const Control> own, const char* name,
                                      uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
