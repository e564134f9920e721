// The last step of an estimate: from the lights and their probabilities to the target gain.
#pragma once

namespace awb {

struct awb_inst_t;

/// Sets the instance's three targets and its prediction state.
void predict_awbgain(awb_inst_t& inst);

} // namespace awb
