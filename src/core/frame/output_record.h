// Hands a frame's results to the host, and to the multi-camera sync.
#pragma once

#include "core/frame/hdr_steps.h"
#include "instance/instance.h"

namespace awb {

/// Writes the gains of the frame's kind and all that describes them. A developer's override changes `gains` too.
void fill_output_record(awb_inst_t& inst, const awb_main_input_t& in, ReformattedGains& gains,
                        const ShortExposure& short_exposure, awb_output_t& out);

} // namespace awb
