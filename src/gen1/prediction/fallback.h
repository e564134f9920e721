// The light to assume when a frame has too few neutral blocks: that of the last good frames, or else the one that the
// light value and the faces suggest.
#pragma once

#include <cstdint>
#include <optional>

#include "gen1/prediction/history.h"

namespace awb {

struct awb_inst_t;

/// `mix_x` is the X of the frame's own lights, when it has any. The further it lies from the remembered frames, the
/// less they count.
PointPair predict_neutral_temporal(awb_inst_t& inst, std::optional<int32_t> mix_x);

} // namespace awb
