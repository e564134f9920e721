// The second step of a frame: the faces in groups, each with one neutral and one weight that are smoothed over time.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// A group that has lost its faces keeps its estimate until its weight has faded.
void face_awb_v2_pred_neut(face_v2_handle_t& handle);

} // namespace awb
