// A block that clips in one camera has lost its colour there, so it must not count in the other either.
#pragma once

#include <optional>

#include "sync/methods/block_grid.h"
#include "sync/pair/core_state.h"

namespace awb {

/// Marks those blocks in the core's tables and gives the two cameras' statistics; nothing when they cannot be compared.
std::optional<PerRole<BlockGrid>> adaptor_hls_over_exp_compare(awbsync_core_state_t& core,
                                                               const awb_sync_fov_map_t& fov_map);

} // namespace awb
