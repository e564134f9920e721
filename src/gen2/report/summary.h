// The one line that sums a frame of the second generation up.
#pragma once

#include "instance/instance.h"

namespace awb {

/// Adds it to the sensor's log buffer.
void awb2_log_summary(const awb_inst_t& inst, const ReformattedGains& gains);

} // namespace awb
