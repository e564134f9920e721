// Prepares the sync core for a run from the tuning of its two cameras.
#pragma once

#include <cstdint>

#include "sync/pair/core_state.h"

namespace awb {

/// Derives `prepared` from the two tuning sets. With a scenario that it does not know, that stays as it was.
void init_sync_scenario(awbsync_core_state_t& core, uint32_t sensor_index);

/// Reads the debug properties and chooses `sync_method`.
void GetAwbSyncDebugConfig(awbsync_core_state_t& core);

} // namespace awb
