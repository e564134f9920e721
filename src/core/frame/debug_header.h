// What the debug blocks of both generations have in common.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// Fills all of the header that changes from frame to frame, but for the two gains that a generation adds.
void write_debug_header(awb_inst_t& inst);

void write_debug_grid(awb_inst_t& inst);

/// When the parameter file was last changed, as the number MMDDhhmm; 0 without one.
uint32_t database_date(const awb_inst_t& inst);

/// The lines on the scheduler's detectors, in the name of `caller`.
void log_detectors(const awb_inst_t& inst, const char* caller);

} // namespace awb
