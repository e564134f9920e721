// White balance that the host chooses: by a preset, by a colour temperature or by the colour of the flash.
#pragma once

#include <cstdint>

#include "chroma_eq/manual.h"
#include "chroma_eq/results.h"
#include "instance/instance.h"

namespace awb {

/// The scheduler's stage in every mode that is not automatic. Its first call gathers the statistics, and its second
/// sets the target gain. E_LIBAWB_UNSUPPORT for a mode that does not exist.
awb_result_t manual_stage_run(awb_inst_t& inst, const awb_main_input_t& in);

// The host's requests. In another AWB mode each answers E_LIBAWB_INVALID_PARAM and leaves `out` alone.

/// AWB_MODE_MWB: chooses a colour temperature. In any mode it ends the use of the flash weights.
awb_result_t get_mwb_light_area(awb_inst_t& inst, uint32_t cct, awb_mwb_result_t& out);

/// AWB_MODE_MWB2: chooses the temperature that the estimate is drawn toward.
awb_result_t set_mwb2_cct(awb_inst_t& inst, uint32_t cct);

/// AWB_MODE_MWB: chooses the colour of the flash. A gain with a zero channel is refused, and `out` gets the area that
/// stays in force.
awb_result_t get_flash_mwb_light_area(awb_inst_t& inst, const awb_flash_mwb_info_t& flash, awb_box_t& out);

} // namespace awb
