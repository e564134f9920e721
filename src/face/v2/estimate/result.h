// The last step of a frame: one gain from all groups, and how far it can be trusted.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Without groups the last estimate is held until its confidence has faded.
void face_awb_v2_calc_result(face_v2_handle_t& handle);

} // namespace awb
