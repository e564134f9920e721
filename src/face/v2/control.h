// The control ids of face white balance version 2.
#pragma once

#include "face/face.h"

namespace awb {

struct face_v2_handle_t;

FaceStatus face_awb_v2_ctrl(face_v2_handle_t& face, FaceControl id, ControlInput in, ControlOutput out);

} // namespace awb
