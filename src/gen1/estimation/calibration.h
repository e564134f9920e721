// Brings the per-light sums to the footing that the tuning was made on.
#pragma once

namespace awb {

struct awb_inst_t;

/// Scales each light's sum so that D65 is grey and, for a module that was calibrated under several lights, evens out
/// how differently it departs from the golden one under them.
void cali_awb_light_stat(awb_inst_t& inst);

} // namespace awb
