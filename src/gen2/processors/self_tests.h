// Fixed runs of two processors, for a developer who brings the library up on a new device. No frame calls them.
#pragma once

#include "gen2/processors/gain_processor.h"
#include "gen2/processors/nonreliable_processor.h"

namespace awb {

/// Fuses four predictions on two levels in a processor of its own, and prints them and the result to standard output.
GainPxStatus gain_processor_test_main();

/// Logs what `state`, with its tuning, makes of 16 frames. Its queue then holds those frames.
void nonreliable_processor_test_main(nrp_state_t& state);

} // namespace awb
