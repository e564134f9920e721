// The first step of tuning a sensor: from its greys under the standard lights to its map of the lights.
#pragma once

#include <array>

#include "chroma_eq/types.h"
#include "simulator/sensor.h"

namespace sim {

struct Calibration {
    explicit Calibration(const Sensor& measured);

    /// Where a raw colour, or the grey under a light, lies in this sensor's XY domain.
    awb_xy_t point(const Color& color) const;
    awb_xy_t point(Light light) const { return point(sensor.grey(light)); }

    awb_gain_t gain(Light light) const { return sensor.gain(light); }

    Sensor sensor;
    awb_rotation_t rotation;                    ///< makes X run from tungsten to daylight
    awb_box_t all_lights;                       ///< the areas together
    std::array<awb_box_t, AWB_LIGHT_NUM> areas; ///< by light code; the strobe's is empty
};

} // namespace sim
