// The last frames that had enough neutral blocks, for scenes that have none.
#pragma once

#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"
#include "runtime/ring.h"

namespace awb {

/// A light's colour with its preference and without.
struct PointPair {
    awb_xy_t preferred{};
    awb_xy_t plain{};
};

struct RememberedFrame {
    int32_t light_value = 0;
    int32_t pb_count = 0; ///< neutral parent blocks
    PointPair points;
};

inline constexpr int32_t kRememberedFrames = 8;

/// A full history forgets its oldest frame.
using TemporalHistory = Ring<RememberedFrame, kRememberedFrames>;

/// The mean of the four frames nearest in light value, by their neutral blocks. Nothing while there are fewer.
std::optional<PointPair> recall_points(const TemporalHistory& history, int32_t light_value);

} // namespace awb
