// What the first stage of both generations does: take the frame's context, and convert its statistics.
#pragma once

#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// Fixes what the rest of the estimate goes by, whatever the host changes meanwhile.
void take_frame_context(awb_inst_t& inst, const awb_main_input_t& in);

/// The step in whose name the statistics are taken, as its log lines have it.
struct InputStep {
    const char* name;
    int32_t error_line;
};

/// Fills the working buffer from the host's block statistics, the latest posted ones or the main input's, in that
/// order; a one-shot frame puts its own before the posted. E_LIBAWB_STATISTIC_ERROR when there are none.
awb_result_t take_frame_statistics(awb_inst_t& inst, const awb_main_input_t& in, const InputStep& step);

} // namespace awb
