// The one line that sums a frame of the first generation up.
#pragma once

#include "instance/instance.h"

namespace awb {

/// Adds it to the sensor's log buffer.
void awb1_log_summary(const awb_inst_t& inst, const ReformattedGains& gains);

} // namespace awb
