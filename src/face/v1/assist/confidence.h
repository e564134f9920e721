// How far the assist trusts its prediction, and how much that takes from a light.
#pragma once

#include <cstdint>

#include "face/v1/handle.h"

namespace awb {

/// Sets the frame's confidences. The stability has been checked.
void rate_face_prediction(face_v1_handle_t& handle);

/// Lowers the last face's confidences by one frame's worth, and gives the sum of what the lights have left.
int32_t fade_held_confidence(face_v1_handle_t& handle);

/// In percent of the light's probability.
struct KeptShare {
    int32_t share;
    int32_t strength; ///< the share at the far end of the curve's segment
};

/// For a light at `distance` from the face's neutral, when the face has `confidence` against that light.
KeptShare share_kept_by_light(const awb_faceast_Param& ast, int32_t confidence, int32_t distance);

} // namespace awb
