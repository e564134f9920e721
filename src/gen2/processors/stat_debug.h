// What the statistics processor keeps for tools that draw its weights and its light area.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/gen2/processors.h"
#include "gen2/integrator/exchange.h"
#include "lut/lut_set.h"

namespace awb {

/// For the lower and the upper of the two light values that the frame lies between.
template <typename T>
using PerSlice = std::array<T, 2>;

inline constexpr size_t kMaxOutlineKeys = 20;
inline constexpr size_t kMaxOutlinePoints = 12;

using OutlineRow = std::array<int16_t, kMaxOutlineKeys>;

/// The light area as a band along Xr. An edge is 0 where the weight does not fall to 0.
struct LightAreaOutline {
    PerSlice<int16_t> light_values;
    PerSlice<int16_t> key_counts; ///< as the LUT has them, even beyond a row's length
    PerSlice<OutlineRow> xr;      ///< a second area's limits replace the first and the last
    PerSlice<OutlineRow> upper_yr;
    PerSlice<OutlineRow> lower_yr;
};

/// The keys of the area LUTs. Only a simulation fills more than the first two members.
struct LightAreaKeys {
    PerSlice<uint16_t> key_counts;
    PerSlice<OutlineRow> xr;
    PerSlice<std::array<uint16_t, kMaxOutlineKeys>> point_counts;
    PerSlice<std::array<std::array<int16_t, kMaxOutlinePoints>, kMaxOutlineKeys>> yr;
    PerSlice<int16_t> second_light_values;
    PerSlice<uint16_t> second_key_counts;
    PerSlice<OutlineRow> second_xr;
};

/// Tools read it in place.
struct StatPxDebugArea {
    std::array<uint8_t, kMaxGridCells> weights; ///< percent, up to 127; rows are as long as the grid is wide
    LightAreaOutline outline;
    uint8_t reserved0[632];
    PerPredictor<float> object_percent; ///< both only in a simulation
    PerPredictor<float> exclusion_percent;
    LightAreaKeys keys;
    uint8_t reserved1[4];
};
AWB_ASSERT_SIZE(StatPxDebugArea, 3152);
AWB_ASSERT_OFFSET(StatPxDebugArea, object_percent, 1648);
AWB_ASSERT_OFFSET(StatPxDebugArea, keys.second_light_values, 3060);

/// Fills `outline` and `keys` for the frame's light value. They stay empty unless the area LUT is 3D.
void describe_light_area(const awb_statpx_Param& param, const awb2_lut_set_t& luts, int32_t light_value,
                         StatPxDebugArea& debug);

} // namespace awb
