// Which light a colour belongs to, by the boxes that the lights occupy in the XY domain.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "chroma_eq/types.h"
#include "runtime/chroma.h"

namespace awb {

/// One box for each light code.
using LightAreas = std::span<const awb_box_t, AWB_LIGHT_NUM>;

/// A box holds the points on its lower edges but not those on its upper ones.
constexpr bool box_holds(const awb_box_t& box, awb_xy_t point)
{
    return point.x >= box.x_min && point.x < box.x_max && point.y >= box.y_min && point.y < box.y_max;
}

/// The code of the first light whose box holds `point`, or AWB_LIGHT_OUTSIDE.
constexpr int32_t awb_xy_light_area(awb_xy_t point, LightAreas areas)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        if (box_holds(areas[light], point))
            return light;
    }
    return AWB_LIGHT_OUTSIDE;
}

/// awb_xy_light_area by two look-ups in place of a search, for classifying every block of a frame.
class LightAreaIndex {
public:
    explicit LightAreaIndex(LightAreas areas);

    int32_t light_at(awb_xy_t point) const
    {
        const auto x = static_cast<uint32_t>(point.x + kReach);
        const auto y = static_cast<uint32_t>(point.y + kReach);
        if (x >= 2 * kReach || y >= 2 * kReach)
            return awb_xy_light_area(point, areas_);
        const unsigned lights = by_x_[x] & by_y_[y];
        return lights != 0 ? std::countr_zero(lights) : AWB_LIGHT_OUTSIDE;
    }

private:
    /// Four stops either way from grey. Only very saturated colours lie further out.
    static constexpr int32_t kReach = 1024;
    /// For each coordinate, a bit for every light whose box spans it.
    using Axis = std::array<uint8_t, 2 * kReach>;

    LightAreas areas_;
    Axis by_x_{};
    Axis by_y_{};
};

/// The light code of a 12-bit colour.
inline int32_t awb_rgb12_light_area(const Rgb& color, LightAreas areas, awb_rotation_t rotation)
{
    return awb_xy_light_area(awb_rgb_to_xy(color, rotation), areas);
}

/// The light code of a colour of up to 16 bits.
int32_t awb_rgb_light_area(const Rgb& color, LightAreas areas, awb_rotation_t rotation);

/// The boxes by which a point is shared among the lights. Entry k is for light k + 1: the strobe takes no share.
struct LightWeightTable {
    static constexpr int32_t kLights = AWB_LIGHT_NUM - 1;

    bool enable = false;
    std::array<awb_box_t, kLights> inner{};       ///< distances are measured to these
    std::array<int32_t, kLights> distance_caps{}; ///< a light further away than this takes no share
    std::array<awb_box_t, kLights> outer{};       ///< a point in one of these belongs to that light alone
};

inline constexpr int32_t kFullShare = 1024;

struct LightWeights {
    std::array<int32_t, AWB_LIGHT_NUM> weights{}; ///< by light code; they sum to about kFullShare, or are all 0
    int32_t total = 0;                            ///< not 0 when the weights come from distances
};

/// Shares `point` among the lights near it, the nearer the more.
LightWeights awb_xy_light_weights(const LightWeightTable& table, awb_xy_t point);

} // namespace awb
