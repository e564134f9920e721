// The control entry of face white balance version 1.
#pragma once

#include "face/face.h"

namespace awb {

struct face_v1_handle_t;

/// Serves face_ctrl for a handle of this version.
FaceStatus face_awb_v1_ctrl(face_v1_handle_t& handle, FaceControl id, ControlInput in, ControlOutput out);

} // namespace awb
