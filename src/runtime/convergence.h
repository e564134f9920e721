// How a gain follows its target from frame to frame.
#pragma once

#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"

namespace awb {

/// Moves `current` toward `target` by `speed` percent; with `min_step`, by at least 1 in every channel.
awb_gain_t approach(const awb_gain_t& current, const awb_gain_t& target, int32_t speed, bool min_step);

/// The sum of the squared differences of red and blue.
int32_t gain_distance(const awb_gain_t& gain, const awb_gain_t& reference);

/// The same with each difference shifted up by 10 / the reference's channel; nothing when that channel is 0.
std::optional<int32_t> awb_gain_diff_pct(const awb_gain_t& gain, const awb_gain_t& reference);

} // namespace awb
