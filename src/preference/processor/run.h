// One run of the preference processor.
#pragma once

#include "preference/processor.h"

namespace awb {

/// Returns the input gain times the preference, and leaves in `state` how that came about.
awb_gain_t run_preference(prefpx_state_t& state, const PrefPxInput& input);

} // namespace awb
