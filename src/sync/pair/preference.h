// The cast that the tuning leaves on the slave on purpose.
#pragma once

#include "sync/pair/core_state.h"

namespace awb {

/// `gain` times the preference for the master's lights or, on the second generation, for the colour temperature.
awb_gain_t with_preference(const awbsync_core_state_t& core, const awb_gain_t& gain, bool is_gen2);

} // namespace awb
