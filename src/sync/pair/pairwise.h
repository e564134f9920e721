// The sync of a pair of cameras, from the core's `pair_input` to its `pair_output`. The master keeps its gains.
#pragma once

#include "chroma_eq/sync.h"
#include "sync/pair/core_state.h"

namespace awb {

struct PairContext {
    const awb_sync_fov_map_t& fov_map;
    bool synced_before; ///< some pair has been, since the last create
    bool is_gen2;       ///< the slave runs the second generation
};

/// Finds the slave's gain by the chosen method, then blends, biases and smooths it.
void awbsync_normal_mode(awbsync_core_state_t& core, const PairContext& context);

/// The same for the short exposures of two cameras in HDR, always by CCT mapping.
void awbsync_hdr_mode(awbsync_core_state_t& core);

/// Completes the output of each camera in HDR. One that is alone in it keeps its own short-exposure gain.
void awbsync_hdr_slope(awbsync_core_state_t& core);

} // namespace awb
