// From parent blocks to one colour for each light.
#pragma once

namespace awb {

struct awb_inst_t;

/// Decides which parent blocks are neutral, weighs them and sums them by light. On the way it gathers the evidence for
/// the sub-windows, the sky and the extra colours.
void get_light_stat(awb_inst_t& inst);

/// Places each light's sum in the XY domain, holds it to the locus, and judges the sky.
void calc_light_rot_xy(awb_inst_t& inst);

} // namespace awb
