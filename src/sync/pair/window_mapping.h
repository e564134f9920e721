// Finds the blocks of two cameras that show the same part of the scene.
#pragma once

#include "chroma_eq/sync.h"
#include "sync/pair/core_state.h"

namespace awb {

/// By the map mode of the run's input. A mode that needs the fields of view replaces missing ones there by equal ones.
/// Areas that do not fit their windows give the whole grids. A corner may still lie just beyond its grid.
awb_sync_fov_map_t calAAO_AWB_Mapping_Info(awbsync_core_state_t& core);

} // namespace awb
