// Weights that fade between two thresholds.
#pragma once

namespace awb {

/// 0 up to `low`, 1 from `high` on, and a straight line between them. With `high` not above `low` it is a step.
constexpr double rising_ramp(double x, double low, double high)
{
    if (x <= low)
        return 0;
    return x < high ? (x - low) / (high - low) : 1;
}

constexpr double falling_ramp(double x, double low, double high)
{
    return 1 - rising_ramp(x, low, high);
}

/// Limits a confidence to [0, 1]. NaN is no confidence.
constexpr float clamp_confidence(float value)
{
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

} // namespace awb
