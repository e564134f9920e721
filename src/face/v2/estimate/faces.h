// The first step of a frame: each face's colour, and how much it is to count.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Also makes the current groups and result the previous ones.
void face_awb_v2_calc_stat(face_v2_handle_t& handle);

} // namespace awb
