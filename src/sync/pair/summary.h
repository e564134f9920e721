// The line that tools read a run of the sync core from.
#pragma once

#include "sync/pair/core_state.h"

namespace awb {

void print_sync_summary(const awbsync_core_state_t& core, awb_print_fn print);

} // namespace awb
