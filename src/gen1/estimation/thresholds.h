// The tuning's curves over the light value, read off once for a frame.
#pragma once

#include <cstdint>

#include "gen1/statistics/luma_weight.h"
#include "instance/light_stats.h"

namespace awb {

struct awb_inst_t;

/// The thresholds that presets need too are in `LightStatistics`.
struct FrameThresholds {
    int32_t fluorescent_count = 0; ///< parent blocks of CWF or DF from which a frame is not remembered
    int32_t temporal_prob = 0;     ///< percent of trust in the remembered frames
    PerLight<awb_gain_t> prefer_gain{};
    PerLight<int32_t> locus_distance{}; ///< in Y, up to which a colour is left alone
    LumaCurve luma_curve{};
};

/// Reads them, and the thresholds of `light_stats`, off at the frame's light value.
void update_frm_based_thr(awb_inst_t& inst);

} // namespace awb
