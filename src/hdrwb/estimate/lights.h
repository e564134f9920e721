// From the blocks of the short exposure to the colour and the probability of each light.
#pragma once

#include "hdrwb/handle.h"

namespace awb {

/// Sums the blocks above the start node by their light.
void hdrwb_get_child_blk_stat_combine(hdrwb_handle_t& handle);

/// Places each light's sum in the XY domain.
void hdrwb_calc_light_avg_xy(hdrwb_handle_t& handle);
/// Multiplies each light's sum by StatCal.
void hdrwb_apply_light_gain(hdrwb_handle_t& handle);
/// P0 by the blocks and P1 by the short exposure's light value; there is no P2 of its own.
void hdrwb_calc_light_prob(hdrwb_handle_t& handle);

} // namespace awb
