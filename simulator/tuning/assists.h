// Sample tunings that switch one scene assist on, for both generations. The second generation only publishes what an
// assist finds; it takes a detector or a predictor that reads those properties to move its gain.
#pragma once

#include "simulator/tuning/tuning.h"

namespace sim {

/// A bright, even map without variance is believed fully, and then decides the gain.
void tune_map_assist(Tuning& tuning);

/// The sky's share of the frame is the outdoor probability, and a fifth of the frame in blue sky is enough to take the
/// gain to that of 6500 K.
void tune_sun_assist(Tuning& tuning, const Sensor& sensor = kSampleSensor);

/// The front sensor is believed fully and decides the gain. The second generation reads both sensors.
void tune_color_sensor(Tuning& tuning, const Sensor& sensor = kSampleSensor);

} // namespace sim
