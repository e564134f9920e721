// Pulls the target toward the gains that are tuned for the scene colours which the frame shows.
#pragma once

namespace awb {

struct awb_inst_t;

/// One after the other, so that a later colour acts on what an earlier one left.
void apply_extra_color_target(awb_inst_t& inst);

/// Only while the band with the most sky is also the bluest.
void apply_sky_color_target(awb_inst_t& inst);

} // namespace awb
