// The face assist: predicts the neutral point from the face colour, and takes over a part of each light's probability
// as far as it trusts that prediction.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// Runs the frame. Without a face, or when the prediction fails, it holds the last result or starts afresh.
FaceStatus faceast_run(face_v1_handle_t& handle);

/// The further a light lies from the face's neutral, the more of its probability goes to the face, as tuned.
void faceast_calc_p3(face_v1_handle_t& handle, const face_p3_query_t& query, face_p3_result_t& result);

/// Forgets all frames. It also switches the assist off until the next FACE_CTRL_SET_ENABLE.
void fast_reset_buf_queue(face_v1_handle_t& handle);

} // namespace awb
