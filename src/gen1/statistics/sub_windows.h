// Corners of three light areas in which a scene colour is easily taken for the light.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"
#include "gen1/statistics/block_sample.h"
#include "runtime/gain.h"

namespace awb {

struct Tuning;

struct SubWindows {
    PointSum fluorescent; ///< foliage in daylight lies here
    PointSum cool_white;
    int32_t sunset_count = 0;
    Rgb sunset_sum{};

    void add(const Tuning& tuning, int32_t light_value, const awb_pb_stat_t& block);
};

} // namespace awb
