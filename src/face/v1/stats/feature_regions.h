// Five patches of plain skin, placed on a face by its landmarks.
#pragma once

#include "face/convert.h"
#include "face/landmarks.h"
#include "face/records.h"

namespace awb {

/// Each region lies on the grid or is empty, wherever the landmarks are.
SkinPatches place_face_features(const face_fd_face_t& detected, const face_win_t& window, const face_config_t& config);

} // namespace awb
