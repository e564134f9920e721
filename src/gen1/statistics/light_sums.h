// Adds weighted parent blocks up by light.
#pragma once

#include <cstdint>

#include "gen1/statistics/locus_limit.h"
#include "gen1/statistics/luma_weight.h"
#include "runtime/light_area.h"

namespace awb {

struct awb_inst_t;

/// Fills the instance's per-light statistics, and the colour sensor's beside them.
///
/// While parent blocks are shared among lights, the counts of all lights but the strobe are in 1/1024 until `finish`.
class LightSums {
public:
    /// Clears the statistics.
    LightSums(awb_inst_t& inst, bool with_color_sensor);

    /// For a neutral parent block of 8-bit sums.
    void add(const awb_pb_stat_t& block, LumaWeight weight);

    void finish();

private:
    /// `share` of 1024 of the block goes to `light`, and counts `count` times there.
    void add_share(int32_t light, const awb_pb_stat_t& block, LumaWeight weight, int32_t share, int32_t count);

    PerLight<LightStat>& lights_;
    const LightWeightTable& sharing_;
    LocusLimit limit_;
    uint32_t sensor_index_;
    bool shares_blocks_;
    bool limits_blocks_;
    bool with_color_sensor_;
};

} // namespace awb
