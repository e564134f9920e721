// The table that says how strongly the flash lights each parent block.
#pragma once

#include "chroma_eq/manual.h"
#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// Fits the host's table to the parent-block grid. One that does not fit ends the use of flash weights.
void set_flash_weights(awb_inst_t& inst, const awb_flash_mwb_info_t& flash);

/// E_LIBAWB_INVALID_PARAM unless there is a table and the request has its size and a destination.
awb_result_t get_flash_weight_tbl(const awb_inst_t& inst, const awb_flash_weight_req_t& request);

} // namespace awb
