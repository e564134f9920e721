// Keeps the first generation's debug blocks up to date. The caller holds AWB_MUTEX_DBG_INFO.
#pragma once

#include "instance/instance.h"

namespace awb {

/// After a completed estimate. It also publishes the values that tools can ask for.
void backup_dbg_info(awb_inst_t& inst);

/// The scheduler's part, which changes in every frame.
void backup_dbg_frm_info(awb_inst_t& inst);

} // namespace awb
