// The third stage: groups the statistics blocks into parent blocks and gives each the light that dominates it.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/results.h"
#include "chroma_eq/statistics.h"

namespace awb {

struct awb_inst_t;

/// A byte for each statistics block, in rows as long as the window is wide. 1 keeps it out of its parent block.
using FaceMask = std::array<uint8_t, AWB_MAX_STAT_WINDOWS * AWB_MAX_STAT_WINDOWS>;

/// Also runs the assists that work on the statistics blocks. It cannot fail.
awb_result_t get_parent_blk_stat(awb_inst_t& inst);

/// Takes its place in a custom multi-WB run, which needs only the histogram and the sun assist's scene.
void awb_get_hist_and_pb_map_for_multiwb(awb_inst_t& inst);

} // namespace awb
