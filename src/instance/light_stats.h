// What an estimate knows of each light. The first generation fills all of it, the second what presets need.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/frame.h"
#include "chroma_eq/tuning/gen1/estimation.h"
#include "runtime/gain.h"

namespace awb {

/// A value for each light code.
template <typename T>
using PerLight = std::array<T, AWB_LIGHT_NUM>;

/// The neutral parent blocks of one light.
struct LightStat {
    Rgb sum{};                  ///< weighted so that a dark parent block counts like a bright one
    int32_t block_count = 0;    ///< statistics blocks, weighted like the sum (WPB)
    int32_t pb_count = 0;       ///< parent blocks (PB)
    int32_t weighted_count = 0; ///< parent blocks, weighted by their luminance
    Rgb limited_sum{};          ///< held to the locus of the lights
    awb_xy_t xy{};
    awb_xy_t limited_xy{};
};

/// A light's sums as a module would see them that differs from the golden one as it does under daylight.
struct CompensatedSums {
    Rgb plain{};
    Rgb calibrated{};
};

/// How many parent blocks it takes to be believed at the frame's light value.
struct BlockThresholds {
    int32_t reliable = 0; ///< of all lights together (NonNeutralBlkThr)
    PerLight<int32_t> light{};
};

BlockThresholds block_thresholds(const awb_noisereduce_Param& tuning, int32_t grid_blocks, int32_t light_value);

struct LightStatistics {
    PerLight<LightStat> lights{};
    PerLight<Rgb> calibrated{};              ///< the sums times StatCal, so that D65 is grey
    PerLight<CompensatedSums> compensated{}; ///< of the last frame for which compensation was on
    BlockThresholds thresholds;
};

/// The same as the rows that a host reads.
awb_light_stat_t light_stat_record(const PerLight<LightStat>& lights);

/// How likely each light is, in percent.
struct awb1_light_prob_t {
    int32_t total = 0; ///< neutral parent blocks
    awb_light_prob_t rows{};
    PerLight<int32_t> ma{};     ///< by the map assist
    PerLight<int32_t> p5{};     ///< by the colour sensor
    PerLight<int32_t> p2_org{}; ///< P2 before the sun assist had its say
};

} // namespace awb
