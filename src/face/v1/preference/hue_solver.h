// Finds the factors on the R and B gains that give the face its target hue.
//
// Many pairs of factors reach a hue. Tying their product down leaves a quadratic with two roots: one correction that
// raises the face's saturation and one that lowers it.
#pragma once

#include "face/v1/handle.h"

namespace awb {

/// Sets the two corrections. Without a root it gives false and sets the final gain ratio instead: the last one for a
/// few frames, and then one that relaxes toward no correction.
bool fpref_get_gain_ratio(face_v1_handle_t& handle);

/// The same for a given equation. `pull` holds the factors that made the face's colour skin-like.
bool solve_hue_equation(face_v1_handle_t& handle, const FaceHueEquation& equation, FaceRatio pull);

} // namespace awb
