// The last frames that had enough neutral blocks, for scenes that have none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"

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

/// Oldest first. A new or reassigned one is empty.
struct TemporalHistory {
    static constexpr int32_t kCapacity = 8;

    std::array<RememberedFrame, kCapacity> frames{};
    int32_t count = 0;
};

void init_temporal_history_ring(TemporalHistory& history);

/// A full history forgets its oldest frame.
void push_temporal_history_ring(TemporalHistory& history, const RememberedFrame& frame);

/// The mean of the four frames nearest in light value, by their neutral blocks. Nothing while there are fewer.
std::optional<PointPair> recall_points(const TemporalHistory& history, int32_t light_value);

} // namespace awb
