// Writes the result of HDR white balance in the form that each ISP generation is programmed with.
#pragma once

#include <cstdint>

#include "hwstat/records.h"
#include "runtime/control.h"
#include "runtime/log.h"

namespace awb {

/// Each serves e_hw_adaptor_ctrl_remap_hdr_wb_output and e_hw_adaptor_ctrl_ai_remap_hdr_wb_output.
void awb_stat_ctrl_v7_0(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out);
void awb_stat_ctrl_v7_s(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out);
void awb_stat_ctrl_v8_0(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out);

} // namespace awb
