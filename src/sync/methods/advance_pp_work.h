// What the comparison of statistics keeps.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/statistics.h"
#include "runtime/gain.h"
#include "sync/pair/records.h"

namespace awb {

/// A colour matrix, row by row.
using FloatMatrix = std::array<float, 9>;

/// A count for each block of a grid, by row and column.
using HitTable = std::array<std::array<uint16_t, AWB_MAX_STAT_WINDOWS>, AWB_MAX_STAT_WINDOWS>;

/// The valid blocks of a camera, added up or averaged.
struct BlockTotals {
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    uint32_t count = 0;
};

struct awbsync_advpp_work_t {
    // From run to run.
    bool advpp_init = false; ///< there is a previous result to limit the change against
    awb_gain_t prev_master_gain{};
    awb_gain_t prev_result_gain{};
    bool free_run = false; ///< too little was seen, so the slave has its own gain, preference included

    // For the summary line.
    PerRole<BlockTotals> stat_sum{};
    FloatMatrix master_ccm{};
    FloatMatrix slave_inv_ccm{};

    /// Where either camera is over-exposed. Only a dump fills it.
    HitTable aao_union{};
    /// The same in each camera's own blocks, from the corner of its sync area.
    HitTable aao_union_master{};
    HitTable aao_union_slave{};

    HitTable& hits(Role role) { return role == Role::kMaster ? aao_union_master : aao_union_slave; }
};

} // namespace awb
