// The unit of time of the benchmarks, which makes figures from different machines comparable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chroma_eq/block_statistics.h"

namespace bench {

/// Sums the four channels of every block. Over 128 x 96 blocks that is one *pass*.
std::uint64_t sum_blocks(const awb_blk_stat_t* blocks, std::size_t count);

} // namespace bench
