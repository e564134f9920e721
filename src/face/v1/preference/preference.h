// The face preference: changes the frame's gain so that skin gets the hue and saturation that people like to see.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// Gives the frame's gain with the preference. In video, the last preferred gain fades out after the face has gone.
void face_awb_v1_pref_pred_proc(face_v1_handle_t& handle, const face_pref_pred_in_t& in, awb_gain_t& gain);

} // namespace awb
