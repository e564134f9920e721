// What a phone's networks and colour sensors would hand to the scene assists.
//
//     const sim::ColorMap map(sim::kSampleSensor.grey(sim::Light::kTungsten));
//     camera.set(AWB_ALGO_CTRL_SET_MA_INFO, map.info());
#pragma once

#include <cstdint>
#include <vector>

#include "chroma_eq/assists.h"
#include "simulator/scene.h"

namespace sim {

/// The colour network's estimate of the light.
class ColorMap {
public:
    explicit ColorMap(const Color& light, int variance = 0);

    /// `cells` is in the map's own 16 x 12 cells.
    ColorMap& paint(const Rect& cells, const Color& light, int variance = 0);

    /// Points into this object.
    awb_ma_info_t info(int light_value = 80) const;

private:
    awb_ma_map_t map_{};
};

/// The segmentation network's classes, with one cell for each block of a scene.
class SegmentationMap {
public:
    /// Background throughout.
    explicit SegmentationMap(int width = kGridWidth, int height = kGridHeight);

    SegmentationMap& paint(const Rect& area, int object_class, int confidence = 255);

    /// The same map as the network gives it when the phone is turned by 0, 90, 180 or 270 degrees.
    SegmentationMap turned(int degrees) const;

    /// Points into this object. The map covers the statistics, whose windows are `pitch` pixels apart.
    awb_sa_info_t info(int light_value = 120, int pitch = 16) const;

private:
    /// Of the map as it is stored.
    int width_;
    int height_;
    int orientation_ = 0;
    std::vector<std::uint8_t> planes_;
};

/// An ideal colour sensor under a black body of that temperature.
awb_cs_info_t color_reading(float cct, awb_cs_direction direction = AWB_CS_FRONT, int light_value = 80);

} // namespace sim
