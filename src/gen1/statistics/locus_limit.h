// Pulls a colour that strays in Y from the locus of the lights back toward it: such a colour is more likely an
// object's than a light's.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"
#include "gen1/estimation/thresholds.h"

namespace awb {

struct Tuning;

/// The Y distance from the locus that each light is allowed at this light value.
PerLight<int32_t> locus_distances(const Tuning& tuning, int32_t light_value);

class LocusLimit {
public:
    LocusLimit(const Tuning& tuning, const FrameThresholds& thresholds, awb_rotation_t rotation)
        : tuning_(tuning), distances_(thresholds.locus_distance), rotation_(rotation)
    {
    }

    /// For AWB_STATLIMIT_PER_BLOCK: adds `share` of 1024 of a parent block to the limited sum of `light`.
    void acc_statlimit_light_stat(LightStat& stat, int32_t light, int32_t weight, int32_t share,
                                  const awb_pb_stat_t& block) const;

    /// Completes the limited sum and point of a light whose own point is known, in any mode.
    void limit_light(LightStat& stat, int32_t light) const;

private:
    /// `strength` 16 pulls all the way.
    int32_t pull_back(int32_t light, int32_t y, int32_t strength) const;

    const Tuning& tuning_;
    const PerLight<int32_t>& distances_;
    awb_rotation_t rotation_;
};

} // namespace awb
