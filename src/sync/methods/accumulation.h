// Adds up the colours of the blocks that a camera may be judged by.
#pragma once

#include <cstdint>

#include "sync/methods/advance_pp_work.h"
#include "sync/methods/block_grid.h"

namespace awb {

/// A valid block's green reaches `y_low`, and all its channels stay below `y_high`.
struct LevelBand {
    uint32_t y_low;
    uint32_t y_high;
};

/// Of the valid blocks of the sync area that have no hit. Each is first scaled to a green of 4096 with `equal_weights`,
/// and otherwise to one that rises with its own as a display's would.
BlockTotals adaptor_hls_sync_area_acc(const BlockGrid& grid, const HitTable& hits, LevelBand band, bool equal_weights);

} // namespace awb
