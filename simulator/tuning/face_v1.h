// Sample tunings that switch the first generation's face white balance on. They can be combined.
#pragma once

#include "simulator/tuning/tuning.h"

namespace sim {

/// Light skin is expected. A face that covers a fortieth of the frame is believed fully, and then decides the gain.
void tune_face_assist(Tuning& tuning, const Sensor& sensor = kSampleSensor);

/// Skin is moved to a hue of 21 to 25 degrees, by at most a tenth of the R and B gains.
void tune_face_preference(Tuning& tuning);

/// Faces are measured through the segmentation map once the host switches that on. It takes a database.
void tune_face_segmentation(Tuning& tuning);

} // namespace sim
