/*
 * Derives gains from colours, measures what cast a gain leaves, and carries surface colours over
 * to other sensors and lights.
 */
#include "simulator/sensor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sim {

// Red and blue must not be zero. For {500, 1000, 800} the gains are 1024, 512 and 640.
awb_gain_t white_gain(const Color& color)
{
    const auto gain_of = [&](double channel) {
        return static_cast<std::uint32_t>(std::lround(double{AWB_GAIN_UNIT} * color.g / channel));
    };
    return {gain_of(color.r), AWB_GAIN_UNIT, gain_of(color.b)};
}

double cast_percent(const Color& color, const awb_gain_t& gain)
{
    const auto [smallest, largest] = std::minmax({color.r * gain.r, color.g * gain.g, color.b * gain.b});
    return smallest > 0 ? (largest / smallest - 1) * 100 : std::numeric_limits<double>::infinity();
}

// Scales each channel by the ratio of the two whites, so the sample sensor under 6500 K at the
// default level returns the surface unchanged.
Color Sensor::see(const Surface& surface, Light light, double level) const
{
    const Color& measured = surface.under_d65;
    const Color measured_white = kSampleSensor.grey(Light::kD65);
    const Color white = grey(light, level);
    return {measured.r * white.r / measured_white.r, measured.g * white.g / measured_white.g,
            measured.b * white.b / measured_white.b};
}

} // namespace sim
