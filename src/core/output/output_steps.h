// The steps that turn the target of an estimate into the gains of a frame. A frame runs the first three in order.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// Moves the output gains of the frame's statistics kind toward their targets.
void convergence_speed_ctrl(awb_inst_t& inst);

/// Works out the colour temperature and the fluorescent indices of the output.
void estimate_cct(awb_inst_t& inst);

/// Applies the calibration. Without tuning every gain is unity.
ReformattedGains reformat_awb_gain(awb_inst_t& inst, uint32_t awb_mode);

/// A hook for a device maker: it gets the host's custom gain, relative to OutputCal, and may change the output gain.
void awb_custom_gain(awb_inst_t& inst, const awb_gain_t& custom_target, awb_gain_t& output);

/// Sets every gain of the record to unity and clears what it has for the ISP.
void awb_reset_output_gain(awb_output_t& out);

} // namespace awb
