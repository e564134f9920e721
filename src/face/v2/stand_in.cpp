// Version 2 as it answers while it is switched off.
#include "face/v2/control.h"

namespace awb {

FaceStatus face_awb_v2_ctrl(face_v2_handle_t&, FaceControl id, ControlInput, ControlOutput)
{
    return id == FACE_CTRL_SET_ENABLE ? kFaceDisabled : kFaceOk;
}

} // namespace awb
