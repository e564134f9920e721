// A sample tuning that switches the second generation's face white balance on.
#pragma once

#include "simulator/tuning/tuning.h"

namespace sim {

/// The race index for which `tune_face_v2` expects dark skin. It expects light skin of every other face.
inline constexpr int kDarkSkinRace = 3;

/// A face that covers a thirty-second of the frame is believed fully, in video after eight calm frames, and then
/// decides the gain through predictor 1. The segmentation is used once the host switches it on.
void tune_face_v2(Tuning& tuning, const Sensor& sensor = kSampleSensor);

} // namespace sim
