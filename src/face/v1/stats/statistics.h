// Measuring the colour of the frame's faces.
#pragma once

#include <cstdint>
#include <optional>

#include "face/v1/handle.h"

namespace awb {

/// Measures every window, drops the faces that are too dark or too bright, and averages the others.
void face_awb_v1_calc_stat(face_v1_handle_t& handle);

/// From the block statistics in the window, by the tuned statistics mode. The colour is 0 when that fails.
FaceMeasure fstat_get_stat_result(const face_v1_handle_t& handle, int32_t index);

/// From the skin map within `crop`; nothing when it has no usable skin there.
std::optional<FaceMeasure> fstat_get_stat_result_by_skinmap(const face_v1_handle_t& handle, int32_t index,
                                                            const face_win_t& crop);

/// The tuned weights, before the landmarks' confidence has shifted them.
FaceBlendWeights tuned_blend_weights(const awb_facecmn_Param& common);

} // namespace awb
