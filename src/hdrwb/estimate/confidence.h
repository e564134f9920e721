// How far the short exposure's own gains are trusted over those of the long exposure.
#pragma once

#include "hdrwb/handle.h"

namespace awb {

/// Seven factors from the scene and the tuning, and the host's own in a custom multi-WB run; 256 is full trust.
void hdrwb_calc_confidence(hdrwb_handle_t& handle);

/// Sets the short exposure's targets between the two, by the confidence.
void hdrwb_blend_conf_gain(hdrwb_handle_t& handle);

} // namespace awb
