// The second generation's estimate, from block statistics to the target gain, in four stages.
#pragma once

#include "chroma_eq/frame.h"
#include "chroma_eq/results.h"

namespace awb {

struct awb_inst_t;

/// Runs the stage that the core state names and moves that state on. An estimate goes on whatever its steps report.
awb_result_t awb2_core_stage_run(awb_inst_t& inst, const awb_main_input_t& in);

/// Fits the position weights and the statistics processor to the tuning and the parent-block grid in force.
void awb2_follow_grid(awb_inst_t& inst);

} // namespace awb
