// From the lights of the short exposure to its own gains.
#pragma once

#include "hdrwb/feed.h"
#include "hdrwb/handle.h"
#include "instance/instance.h"

namespace awb {

/// Mixes the gains of the lights by their probabilities and applies the generation's colour preference.
void hdrwb_prefer_color_v20(hdrwb_handle_t& handle, awb_inst_t& inst, const HdrFeed& feed);

/// How far the result lies from the long exposure's gain, or from the host's own.
void hdrwb_calc_target_distance(hdrwb_handle_t& handle);

} // namespace awb
