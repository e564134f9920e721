// The race mode: predicts for each listed face from the tuned references, and combines the outcomes.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// Replaces the prediction from the lights, which stays when there is no face to list. False when it fails.
bool predict_from_face_list(face_v1_handle_t& handle);

} // namespace awb
