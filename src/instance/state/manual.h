// What the host chose for manual and flash white balance.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "chroma_eq/statistics.h"
#include "runtime/gain.h"

namespace awb {

/// How strongly the flash lights each parent block.
struct FlashWeights {
    using Table = std::array<uint16_t, AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y>;

    std::unique_ptr<Table> table; ///< from its first use until the working buffers are freed
    int32_t width = 0;            ///< of the grid that it was laid out for, and of its rows
    int32_t height = 0;
    bool valid = false;
    uint16_t shift = 0; ///< a weight of 1 << shift is 1.0; the host's, unchecked
};

struct ManualState {
    int32_t cct = 0;                  ///< kelvin
    awb_gain_t cct_gain = kUnityGain; ///< the white gain at that temperature
    awb_xy_t point{};                 ///< of the temperature or the flash, whichever was chosen last
    awb_xy_t half_range{};
    awb_box_t area{};   ///< around `point`
    bool flash = false; ///< a flash colour has been chosen
    FlashWeights flash_weights;
};

} // namespace awb
