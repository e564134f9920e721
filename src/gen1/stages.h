// The first generation's estimate, from block statistics to the target gain, in four stages.
#pragma once

#include "chroma_eq/frame.h"
#include "chroma_eq/results.h"

namespace awb {

struct awb_inst_t;

/// Runs the stage that the core state names and moves that state on. An estimate goes on whatever its steps report.
awb_result_t awb1_core_stage_run(awb_inst_t& inst, const awb_main_input_t& in);

/// Clears the results of the last estimate that this stage is about to replace.
void awb1_reset_stage_data(awb_inst_t& inst);

/// Rebuilds the tables that follow from the tuning and the grid.
void awb1_refresh_tables(awb_inst_t& inst);

} // namespace awb
