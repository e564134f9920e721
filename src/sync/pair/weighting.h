// How far the slave follows the master.
#pragma once

#include <cstdint>

#include "sync/pair/core_state.h"

namespace awb {

/// In percent: by the light value or, in a background sync, by how much surer of the scene the master is.
int32_t sync_weighting(const awbsync_core_state_t& core);

} // namespace awb
