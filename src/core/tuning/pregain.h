// The raw pregains, which make a camera module behave like the golden one that the tuning was made on.
#pragma once

#include "instance/instance.h"

namespace awb {

/// Works them out from the tuning's or the host's OTP data, into `inst.calibration`.
void calc_raw_pregain(awb_inst_t& inst);

} // namespace awb
