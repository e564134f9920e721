// Whether the face's colour is steady, judged against the last eight frames that were believed.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// In a one-shot run and in a simulation, every value is its target and every face is stable.
bool settles_at_once(const face_v1_handle_t& handle);

/// Sets the status of this frame's prediction, and counts the stable frames.
void check_face_stability(face_v1_handle_t& handle);

/// Adds the frame to the history unless its colour is still in doubt, and chooses what to hold should the face go.
void remember_face_frame(face_v1_handle_t& handle);

} // namespace awb
