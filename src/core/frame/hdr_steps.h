// What a frame does for HDR white balance before and after its estimate.
#pragma once

#include "instance/instance.h"

namespace awb {

struct ShortExposure {
    hw_adapt_hdr_in_t record; ///< as the ISP's registers were made of it
    awb_gain_t gain;          ///< without preference, for the golden module
};

/// `out` still holds the gains of the last frame, which a custom multi-WB run refers to.
void begin_hdr_frame(awb_inst_t& inst, const awb_main_input_t& in, const awb_output_t& out);

/// Smooths the short exposure's gain and writes the ISP's registers into `out`.
ShortExposure finish_hdr_frame(awb_inst_t& inst, const awb_main_input_t& in, const ReformattedGains& gains,
                               awb_output_t& out);

} // namespace awb
