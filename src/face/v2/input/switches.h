// Switching version 2 and its options on, with the buffers that they need.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// The module stays off until it has its tuning. Nothing forces it on.
FaceStatus face_awb_v2_set_enable(face_v2_handle_t& handle, const face_enable_t& enable);

} // namespace awb
