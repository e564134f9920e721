// Decides which light a parent block belongs to, from the lights of its statistics blocks.
#pragma once

#include <array>
#include <cstdint>

#include "gen2/blackboard/common_data.h"
#include "runtime/light_area.h"

namespace awb {

struct LightBin {
    Rgb sum{};
    int32_t count = 0;
};

/// By light code. The last takes all valid blocks that belong to no light.
using LightBins = std::array<LightBin, AWB_LIGHT_NUM + 1>;

struct VoteRules {
    bool takes_neutral; ///< else only the blocks outside the light areas count
    bool automatic;     ///< a preset has only the first two light codes, and they do not merge
    int32_t merge_distance;
    int32_t min_count; ///< a light needs more blocks than this
    LightAreas areas;
    awb_rotation_t rotation;
    const CalibrationRatios& ratios;
};

/// The blocks that make up a parent block. Their sum is calibrated for light of a high colour temperature, so that
/// blocks of different lights can be added.
struct VotedBlock {
    uint32_t light = AWB_LIGHT_INVALID;
    RgbF sum;
    int32_t count = 0;
};

/// An empty block, of no light, when no light has enough blocks and the colours outside the light areas do not prevail.
VotedBlock vote_on_light(const LightBins& bins, const VoteRules& rules);

inline RgbF to_float(const Rgb& color)
{
    return {static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b)};
}

inline Rgb rounded(const RgbF& color)
{
    return {round_cast<int32_t>(color.r), round_cast<int32_t>(color.g), round_cast<int32_t>(color.b)};
}

} // namespace awb
