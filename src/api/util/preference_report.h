// What the preference processor did and where its tables have their points, for a tool to draw.
#pragma once

#include "api/util/records.h"
#include "preference/processor.h"

namespace awb {

/// Leaves `out` alone, and logs, unless the entry is a 3D LUT.
void get_prefpx_main_lut_info(const awb2_lut_pool_t& pool, const awb2_lut_entry_t& entry, LutMainPoints& out);

PreferenceReport get_prefpx_dbg_info(const prefpx_state_t& state);

} // namespace awb
