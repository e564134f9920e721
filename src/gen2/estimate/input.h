// The first stage: takes the frame's context and statistics into the instance.
#pragma once

#include "chroma_eq/frame.h"
#include "chroma_eq/results.h"

namespace awb {

struct awb_inst_t;

/// E_LIBAWB_STATISTIC_ERROR when the frame has no statistics; those of the last frame then stay.
awb_result_t awb2_set_awb_input(awb_inst_t& inst, const awb_main_input_t& in);

} // namespace awb
