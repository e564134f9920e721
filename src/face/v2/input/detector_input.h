// The face detector's result, and the frame's statistics under its boxes.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Replaces all faces.
void face_awb_v2_set_fd_info(face_v2_handle_t& handle, const face_fd_info_t& info);

/// Copies the blocks of the faces' boxes. Every other block reads as black afterwards.
void face_awb_v2_set_stat_info(face_v2_handle_t& handle, const face_stat_info_t& info);

} // namespace awb
