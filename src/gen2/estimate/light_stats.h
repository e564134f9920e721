// The statistics of each light. The estimate does without them; manual and preset white balance need them.
#pragma once

namespace awb {

struct awb_inst_t;

/// The block thresholds for the frame's light value.
void awb2_update_frm_based_thr(awb_inst_t& inst);

/// Sums the neutral parent blocks by light, and leaves the grid's sums divided by 16.
void awb2_get_light_stat(awb_inst_t& inst);

/// The XY points of each light's sums and of the frame's.
void awb2_calc_light_rot_xy(awb_inst_t& inst);

} // namespace awb
