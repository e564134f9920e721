// Fades the preference out after the face has gone, so that a face that turns away does not make the colours jump.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// The gain of a faceless video frame whose own is `current`. Once nothing is left to hold, or the scene changes, it
/// forgets the faces and switches the preference and the avoiding of faces off until the next FACE_CTRL_SET_ENABLE.
awb_gain_t fpref_face_gone_proc(face_v1_handle_t& handle, const awb_gain_t& current);

} // namespace awb
