// The second stage hands each assist what the host has posted for it since the last estimate.
#pragma once

#include "runtime/log.h"

namespace awb {

struct awb_inst_t;

void awbsa_set_info(awb_inst_t& inst, const Logger& log);
void awbma_set_info(awb_inst_t& inst);
void set_color_sensor_info(awb_inst_t& inst);
void set_face_info(awb_inst_t& inst);

/// Tells which of the host's requests these inputs belong to.
void log_input_numbers(const awb_inst_t& inst);

} // namespace awb
