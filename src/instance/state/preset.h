// What preset white balance keeps between frames.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"
#include "runtime/log.h"

namespace awb {

/// The ISP classifies the blocks of a preset or manual mode into two slots, which take the place of the first two
/// lights: the neutral one lies around the chosen light, the reference one covers every plausible light.
enum PresetSlot : int32_t { kNeutralSlot = 0, kReferenceSlot = 1 };

struct PresetInfo {
    awb_rotation_t rotation{};
    awb_box_t neutral_area{};
};

struct pwb_ctx_t {
    uint32_t sensor_index = 0;
    Logger log; ///< the caller of a run brings it up to date
    PresetInfo info;
    awb_xy_t mwb_half_range{};

    // Each of the last frame that had one.
    awb_gain_t default_gain{}; ///< of the mode; the caller of a run sets it
    awb_gain_t neutral_gain{};
    awb_gain_t reference_gain{};
};

} // namespace awb
