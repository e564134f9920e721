// What the second generation and the tuning tools read of version 2.
#pragma once

#include "face/v2/handle.h"

namespace awb {

void face_awb_v2_get_result(const face_v2_handle_t& handle, face_result_t& out);

/// Leaves `out` as it is unless a debug image is being drawn.
void face_awb_v2_get_dbg_img_info(const face_v2_handle_t& handle, face_v2_dbg_img_t& out);

} // namespace awb
