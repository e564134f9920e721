// Reading the flag word of a converted block.
#pragma once

#include <cstdint>

#include "chroma_eq/block_statistics.h"

namespace awb {

constexpr int32_t block_light(const awb_blk_stat_t& block)
{
    return block.flag & 0xF;
}

/// How much of the block is over-exposed, from 0 to 15.
constexpr int32_t block_over_exposure(const awb_blk_stat_t& block)
{
    return block.flag >> 4 & 0xF;
}

constexpr uint16_t block_flag(uint32_t light, uint32_t over_exposure)
{
    return static_cast<uint16_t>(light | over_exposure << 4);
}

} // namespace awb
