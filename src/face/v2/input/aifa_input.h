// The host's face segmentation (AIFA), with the statistics and the detector result of its own frame.
#pragma once

#include "face/v2/handle.h"

namespace awb {

/// Replaces all faces, and copies what is needed of the host's buffers. An input whose buffers cannot be read leaves
/// the earlier faces, marked with the reason.
FaceStatus face_awb_v2_set_aifa_info(face_v2_handle_t& handle, const face_aifa_info_t& input);

} // namespace awb
