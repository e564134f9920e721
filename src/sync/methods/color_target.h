// The colour that the slave's white balance must give its average, for it to look like the master's.
#pragma once

#include "runtime/gain.h"
#include "sync/pair/core_state.h"

namespace awb {

/// From the averages in the core's `stat_sum`. A channel below 1 means that there is no such colour.
Rgb slave_target(awbsync_core_state_t& core, const awb_gain_t& master_gain);

} // namespace awb
