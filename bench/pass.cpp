/*
 * Adds up the channels of all blocks in one plain loop; no blocks give 0.
 */
#include "bench/pass.h"

namespace bench {

std::uint64_t sum_blocks(const awb_blk_stat_t* blocks, std::size_t count)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += blocks[i].r + blocks[i].g + blocks[i].b + blocks[i].flag;
    return sum;
}

} // namespace bench
