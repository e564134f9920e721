// One colour for each face, from the blocks of its box or from those that the segmentation calls skin.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// The outcome is the face's `proc_status`; a failure also shows in the handle's status. Skin blocks are counted into
/// the exclude map, and blocks are marked on the debug image.
void measure_face(face_v2_handle_t& handle, face_v2_face_t& face);

} // namespace awb
