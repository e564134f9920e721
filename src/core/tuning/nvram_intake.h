// Takes tuning that the host pushes as NVRAM blocks.
#pragma once

#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// Copies the blocks that are given and asks for a refresh. E_LIBAWB_INVALID_PARAM, and no change, for a main block
/// that is not valid. The main block's non-Bayer matrices become the identity, switched on by bit 0 of the flag.
awb_result_t awb_set_tune_param(awb_inst_t& inst, const awb_tune_param_t& blocks, uint32_t non_bayer_flag);

/// The same without the calibration, and in exchange: `previous` gets the main block that was pushed before.
/// E_LIBAWB_NULL_POINTER when one of the other four blocks is missing; those that are given are taken all the same.
awb_result_t awb_tune_param_exchange(awb_inst_t& inst, const awb_tune_param_t& blocks, uint32_t non_bayer_flag,
                                     awb_nvram_main_t& previous);

/// Tells automatic test tools whether the tuning in force is within its usual ranges.
void awb_cat_nvram_check(const awb_inst_t& inst);

} // namespace awb
