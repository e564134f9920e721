// The skin colour that the preference aims at, and the one that the face has.
#pragma once

#include <array>
#include <cstdint>

#include "face/v1/handle.h"

namespace awb {

/// A value that may change by one per video frame. A `previous` of 0 means that there is none.
int32_t creep_toward(const FaceFrameInfo& frame, int32_t previous, int32_t target);

/// The mean of the target and `weight` times the previous value. It moves by at least one.
int32_t follow_with_inertia(int32_t previous, int32_t target, int32_t weight);

/// The ratios of `color` once both gains are applied.
FaceRatio fpref_calc_face_rgbr(const Rgb& color, const awb_gain_t& gain, const awb_gain_t& second_gain);

FaceLook look_of(FaceRatio ratio);

/// The frame's faces as they would come out under `gain`.
FaceLook look_under(const face_v1_handle_t& handle, const awb_gain_t& gain);

/// The light values that the tables cover.
int32_t clamp_to_lv_tables(int32_t lv);

/// The tuned zones, in range and in order.
awb_face_zones_t ordered_zones(const awb_face_zones_t& tuned);

/// The value for this face: by where it lies among the tuned zones or, without zones, by the lights' probabilities.
int32_t blend_lights(const face_v1_handle_t& handle, const PerLight<int32_t>& values);

/// Moves `value` toward the strobe's own by the strobe's probability, while it is on.
int32_t blend_strobe(const face_v1_handle_t& handle, int32_t value, const PerLight<int32_t>& values);

/// Sets the target and the face's current colour, both smoothed in video.
void update_preference_target(face_v1_handle_t& handle);

} // namespace awb
