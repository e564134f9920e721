// Sync by statistics: the slave gets the gain that makes what both cameras see average to the master's colour.
#pragma once

#include "chroma_eq/sync.h"
#include "sync/pair/core_state.h"

namespace awb {

/// Where the statistics will not do, the slave keeps its gain of `before`.
awbsync_method_result_t SyncAwbAdvancePP(awbsync_core_state_t& core, const awb_sync_fov_map_t& fov_map,
                                         const PerRole<awb_gain_t>& before);

} // namespace awb
