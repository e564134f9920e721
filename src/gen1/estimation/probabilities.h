// How likely each light is.
#pragma once

namespace awb {

struct awb_inst_t;

/// Fills the light probabilities and says which lights are present. None is when nothing speaks for any.
void estimate_light(awb_inst_t& inst);

} // namespace awb
