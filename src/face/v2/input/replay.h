// Faces and a person as they were measured when a picture was taken, from its EXIF data.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Puts the recorded faces, with their confidences and weights, in place of the detected ones. Outside a simulation the
/// detector still says how many there are.
void replay_faces(face_v2_handle_t& handle);

/// The recorded person, who also takes a place in the kept list of persons.
face_v2_pd_state_t replay_person(face_v2_handle_t& handle);

} // namespace awb
