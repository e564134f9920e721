// The large buffers that an instance holds only while its camera streams.
#pragma once

#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// Keeps those that exist. E_LIBAWB_NULL_POINTER when one could not be had; the others are allocated all the same.
awb_result_t allocate_working_buffers(awb_inst_t& inst);

/// Also drops the assist inputs that no frame has taken, and restarts the estimate.
void free_working_buffers(awb_inst_t& inst);

} // namespace awb
