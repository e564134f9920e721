#include "simulator/assist_inputs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {
namespace {

/// The CIE 1931 chromaticity of a black body, by Krystek's approximation in the 1960 diagram.
std::pair<float, float> black_body(double t)
{
    const double u =
        (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
    const double v =
        (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) / (1 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
    const double denominator = 2 * u - 8 * v + 4;
    return {3 * u / denominator, 2 * v / denominator};
}

} // namespace

ColorMap::ColorMap(const Color& light, int variance)
{
    paint({}, light, variance);
}

ColorMap& ColorMap::paint(const Rect& cells, const Color& light, int variance)
{
    const auto level = [](double value) { return static_cast<std::int16_t>(std::lround(value)); };
    for_each_cell(cells, AWB_MA_MAP_WIDTH, AWB_MA_MAP_HEIGHT, [&](int i) {
        map_.color[i] = {level(light.r), level(light.g), level(light.b)};
        map_.variance[i] = level(variance);
    });
    return *this;
}

awb_ma_info_t ColorMap::info(int light_value) const
{
    return {.light_value = light_value, .map = &map_, .map_size = sizeof map_};
}

// The vector holds two planes of width * height bytes, confidence first and class after it. Both
// start at 0.
SegmentationMap::SegmentationMap(int width, int height) : width_(width), height_(height), planes_(2 * width * height) {}

SegmentationMap& SegmentationMap::paint(const Rect& area, int object_class, int confidence)
{
    for_each_cell(area, width_, height_, [&](int i) {
        planes_[i] = confidence;
        planes_[width_ * height_ + i] = object_class;
    });
    return *this;
}

SegmentationMap SegmentationMap::turned(int degrees) const
{
    if (degrees == 0)
        return *this;
    SegmentationMap quarter(height_, width_);
    quarter.orientation_ = orientation_ + 90;
    const int cells = width_ * height_;
    for (int i = 0; i < cells; ++i) {
        // A cell in column c of row r moves to row c, column height_ - 1 - r, which is a quarter
        // turn clockwise. In a map 4 wide and 3 high, the top left cell 0 goes to 0 * 3 + 2 = 2,
        // the top right of the new map.
        const int to = i % width_ * height_ + (height_ - 1 - i / width_);
        quarter.planes_[to] = planes_[i];
        quarter.planes_[cells + to] = planes_[cells + i];
    }
    // Each call makes one quarter turn, so `degrees` must be a multiple of 90 and not negative, or
    // the recursion never reaches 0.
    return quarter.turned(degrees - 90);
}

awb_sa_info_t SegmentationMap::info(int light_value, int pitch) const
{
    // A sideways map is stored with its sides swapped, and the sensor is not, so they are swapped
    // back. At pitch 16, a 4 x 3 map gives 64 x 48, also once turned to 3 x 4.
    const bool sideways = orientation_ % 180 != 0;
    const std::uint32_t width = pitch * (sideways ? height_ : width_);
    const std::uint32_t height = pitch * (sideways ? width_ : height_);
    return {.light_value = light_value,
            .orientation = static_cast<std::uint32_t>(orientation_),
            .map = planes_.data(),
            .map_size = static_cast<std::uint32_t>(planes_.size()),
            .sensor_width = width,
            .sensor_height = height,
            .crop_width = width,
            .crop_height = height,
            .auto_align = 1};
}

awb_cs_info_t color_reading(float cct, awb_cs_direction direction, int light_value)
{
    const auto [x, y] = black_body(cct);
    // Ten steps of light value double the light: 80 gives 0.45 * 256 = 115.2 lux. The channels
    // below are the tristimulus values with Y = lux, and their sum is lux / y, the value of the
    // clear channels.
    const float lux = 0.45F * std::exp2(light_value / 10.0F);
    return {.light_value = light_value,
            .cct = cct,
            .r = lux * x / y,
            .g = lux,
            .b = lux * (1 - x - y) / y,
            .c = lux / y,
            .w = lux / y,
            .ir_ratio = 20,
            .x = x,
            .y = y,
            .lux = lux,
            .direction = direction};
}

} // namespace sim
