// Features that the sample tuning leaves off, and that blind edits would hardly ever switch on, because several
// values must agree before they run.
#pragma once

#include "fuzz/input.h"
#include "simulator/tuning/tuning.h"

namespace fuzz {

/// Gives about a third of them a tuning under which they act on the rig's scenes.
void switch_features_on(Input& input, sim::Tuning& tuning);

} // namespace fuzz
