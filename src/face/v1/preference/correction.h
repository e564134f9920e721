// Limits the two corrections that reach the target hue, and mixes them for the saturation that is wanted.
#pragma once

#include <cstdint>

#include "face/v1/handle.h"

namespace awb {

/// Moves `ratio` straight toward no correction until neither factor differs from 1.0 by more than `half_width`.
FaceRatio fpref_pull_to_square(FaceRatio ratio, int32_t half_width);

/// The tuned light values within which a pale face is treated as such.
awb_bounds_t pale_face_light_values(const awb_facepref_Param& tuning);

/// Sets the final gain ratio from the two corrections.
void restrict_and_mix_corrections(face_v1_handle_t& handle);

} // namespace awb
