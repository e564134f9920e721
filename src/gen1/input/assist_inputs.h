// The second stage hands each assist what the host has posted for it since the last estimate.
#pragma once

#include "runtime/log.h"

namespace awb {

struct awb_inst_t;

/// Hands the sun assist a new map, or an empty one once it has been switched off. `log` reports what it decided.
void awbsa_set_info(awb_inst_t& inst, const Logger& log);
/// Runs the map assist on a map that the host has posted since the last estimate.
void awbma_set_info(awb_inst_t& inst);
/// Passes on the new colour-sensor readings and has the assist rate them.
void set_color_sensor_info(awb_inst_t& inst);
/// Sends the face module its switches and the detector's faces, and has it check new AI face areas again.
void set_face_info(awb_inst_t& inst);

/// Tells which of the host's requests these inputs belong to.
void log_input_numbers(const awb_inst_t& inst);

} // namespace awb
