#include "simulator/tuning/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "simulator/isp.h"

namespace sim {
namespace {

using enum Light;

// Margins in XY units, 256 to the octave. Wider ones catch odder lamps, but also take skin and foliage for greys.
constexpr int kMarginX = 100;
constexpr int kMarginY = 40;
constexpr int kTungstenDepth = 20; // how far its area reaches below the greener of its two greys

/// Natural lights lie close to one line. With X along it, X is colour temperature and Y is tint.
awb_rotation_t rotation_along_locus(const Sensor& sensor)
{
    const Color warm = sensor.grey(kTungsten);
    const Color cool = sensor.grey(kD65);
    const double red = std::log2(cool.r / warm.r);
    const double blue = std::log2(cool.b / warm.b);
    const double angle = std::atan2(blue + red, blue - red);
    return {static_cast<std::int32_t>(std::lround(256 * std::cos(angle))),
            static_cast<std::int32_t>(std::lround(256 * std::sin(angle)))};
}

int midway(int a, int b)
{
    return static_cast<int>(std::lround((a + b) / 2.0));
}

awb_box_t box_around_greys(const Calibration& calibration)
{
    int lowest = calibration.point(kD65).y;
    int highest = lowest;
    for (const LightInfo& light : kLights) {
        lowest = std::min(lowest, calibration.point(light.light).y);
        highest = std::max(highest, calibration.point(light.light).y);
    }
    return {.x_max = calibration.point(kShade).x + kMarginX,
            .x_min = calibration.point(kHorizon).x - kMarginX,
            .y_max = highest + kMarginY,
            .y_min = lowest - kMarginY};
}

/// Four columns from warm to cool. The first three have a greenish fluorescent in their lower part, and each is split
/// at its own height: one common cut would put some lamp in the wrong class.
std::array<awb_box_t, AWB_LIGHT_NUM> divide_among_lights(const Calibration& calibration)
{
    const auto x = [&](Light light) { return calibration.point(light).x; };
    const auto y = [&](Light light) { return calibration.point(light).y; };
    const awb_box_t& all = calibration.all_lights;

    std::array<awb_box_t, AWB_LIGHT_NUM> areas{};
    const auto split_column = [&](int x_min, int x_max, int upper_light, int lower_light, int cut) {
        areas[upper_light] = {.x_max = x_max, .x_min = x_min, .y_max = all.y_max, .y_min = cut};
        areas[lower_light] = {.x_max = x_max, .x_min = x_min, .y_max = cut, .y_min = all.y_min};
    };

    const int warm_end = midway(x(kTungsten), x(kTriBand));
    const int fluorescent_end = midway(x(kCoolWhite), x(kD50));
    const int daylight_end = midway(x(kD65), x(kShade));
    split_column(all.x_min, warm_end, AWB_LIGHT_T, AWB_LIGHT_WF, std::min(y(kHorizon), y(kTungsten)) - kTungstenDepth);
    split_column(warm_end, fluorescent_end, AWB_LIGHT_F, AWB_LIGHT_CWF, midway(y(kTriBand), y(kCoolWhite)));
    split_column(fluorescent_end, daylight_end, AWB_LIGHT_D, AWB_LIGHT_DF,
                 midway(std::min(y(kD50), y(kD65)), y(kDaylightFluorescent)));
    areas[AWB_LIGHT_S] = {.x_max = all.x_max, .x_min = daylight_end, .y_max = all.y_max, .y_min = all.y_min};
    return areas;
}

} // namespace

Calibration::Calibration(const Sensor& measured) : sensor(measured), rotation(rotation_along_locus(measured))
{
    all_lights = box_around_greys(*this);
    areas = divide_among_lights(*this);
}

awb_xy_t Calibration::point(const Color& color) const
{
    return chromaticity(color, rotation);
}

} // namespace sim
