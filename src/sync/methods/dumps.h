// The statistics of a camera switch as comma-separated files, for tuning.
#pragma once

#include "sync/methods/block_grid.h"
#include "sync/pair/core_state.h"

namespace awb {

/// Whether this run writes them. Otherwise the other two do nothing.
bool dumps_statistics(const awbsync_core_state_t& core);

void dump_over_exposure(const awbsync_core_state_t& core);

/// The raw averages of a camera's sync area, with 0 for the blocks that have a hit.
void dump_block_averages(const awbsync_core_state_t& core, Role role, const BlockGrid& grid, const HitTable& hits);

} // namespace awb
