#include "runtime/light_area.h"

#include <numeric>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// Scales a colour whose largest channel has 13 to 16 bits so that this channel is about 4095.
Rgb scale_to_12_bits(const Rgb& color, int32_t largest)
{
    const int excess_bits = static_cast<int>(std::bit_width(static_cast<uint32_t>(largest))) - 12;
    const int64_t reciprocal = awb_recip_at(awb_shift_round(largest, excess_bits));
    const int shift = kReciprocalBits + excess_bits;
    const auto scale = [=](int32_t channel) {
        return static_cast<int32_t>((reciprocal * channel + (int64_t{1} << (shift - 1))) >> shift);
    };
    return {scale(color.r), scale(color.g), scale(color.b)};
}

int32_t distance_outside(int32_t value, int32_t low, int32_t high)
{
    if (value > high)
        return value - high;
    return value < low ? low - value : 0;
}

} // namespace

LightAreaIndex::LightAreaIndex(LightAreas areas) : areas_(areas)
{
    const auto mark = [](Axis& axis, int32_t light, int32_t from, int32_t to) {
        for (int32_t at = std::max(from, -kReach); at < std::min(to, kReach); ++at)
            axis[at + kReach] |= static_cast<uint8_t>(1 << light);
    };
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        mark(by_x_, light, areas[light].x_min, areas[light].x_max);
        mark(by_y_, light, areas[light].y_min, areas[light].y_max);
    }
}

int32_t awb_rgb_light_area(const Rgb& color, LightAreas areas, awb_rotation_t rotation)
{
    const auto limit = [](int32_t channel) { return std::clamp<int32_t>(channel, 0, UINT16_MAX); };
    const Rgb limited{limit(color.r), limit(color.g), limit(color.b)};
    const int32_t largest = std::max({limited.r, limited.g, limited.b});
    return awb_rgb12_light_area(largest > kMax12Bit ? scale_to_12_bits(limited, largest) : limited, areas, rotation);
}

LightWeights awb_xy_light_weights(const LightWeightTable& table, awb_xy_t point)
{
    constexpr int32_t kLights = LightWeightTable::kLights;
    LightWeights result;
    for (int32_t k = 0; k < kLights; ++k) {
        if (box_holds(table.outer[k], point)) {
            result.weights[k + 1] = kFullShare;
            return result;
        }
    }

    std::array<int32_t, kLights> distances;
    for (int32_t k = 0; k < kLights; ++k) {
        const awb_box_t& box = table.inner[k];
        const int32_t distance =
            distance_outside(point.x, box.x_min, box.x_max) + distance_outside(point.y, box.y_min, box.y_max);
        distances[k] = distance > table.distance_caps[k] ? 0 : distance;
    }
    const int32_t distance_sum = std::accumulate(distances.begin(), distances.end(), 0);

    std::array<int32_t, kLights> nearness;
    for (int32_t k = 0; k < kLights; ++k) {
        nearness[k] = awb_div_round(1000 * distance_sum, distances[k]);
        result.total += nearness[k];
    }
    for (int32_t k = 0; k < kLights; ++k)
        result.weights[k + 1] = awb_div_round(kFullShare * nearness[k], result.total);
    return result;
}

} // namespace awb
