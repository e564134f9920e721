// The preference processor's results in the debug block, and back from a recording of it.
#pragma once

#include "preference/processor.h"

namespace awb {

void backup_main_preference(const prefpx_state_t& state, awb2_dbg_info_desc_t& fields);
void backup_hdr_preference(const prefpx_state_t& state, awb2_dbg_info_desc_t& fields);

/// Restores what backup_hdr_preference reads.
void restore_preference(prefpx_state_t& state, const PrefPxRecording& recording);

} // namespace awb
