// Reading the host's face segmentation (AIFA): a confidence and a label for each statistic block.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "face/convert.h"

namespace awb {

/// The classes that the labels of every map version are brought to. There are two more, which nothing asks for.
inline constexpr uint32_t kSkinClass = 1;
inline constexpr uint32_t kBesideSkinClass = 2;

/// The only map version whose labels outside the faces can be trusted.
inline constexpr uint32_t kWholeFrameMapVersion = 6;

/// Versions 0 and 2 lie on the statistics grid, bring their own face boxes, and have the classes for labels.
constexpr bool map_is_on_stat_grid(uint32_t map_version)
{
    return map_version == 0 || map_version == 2;
}

/// Versions 4 and 6 have a grid of their own and go with the detector's faces.
constexpr bool map_has_own_grid(uint32_t map_version)
{
    return map_version == 4 || map_version == kWholeFrameMapVersion;
}

using LabelClasses = std::array<uint8_t, 9>;
inline constexpr LabelClasses kV4LabelClasses{0, 3, 4, 3, 3, 3, 2, 1, 0};
inline constexpr LabelClasses kV6LabelClasses{0, 2, 4, 3, 3, 3, 2, 1, 0};

constexpr uint32_t class_of_label(uint32_t map_version, uint8_t label)
{
    if (!map_has_own_grid(map_version))
        return label;
    const LabelClasses& classes = map_version == kWholeFrameMapVersion ? kV6LabelClasses : kV4LabelClasses;
    return label < classes.size() ? classes[label] : 0;
}

/// Why an input cannot be read, in the order of the checks.
enum class AifaFault { kNone, kNoMap, kNoStatistics, kWrongMapSize, kShortStatistics };

/// Without a fault, both planes of the map and the three colour planes have `blocks` entries.
constexpr AifaFault check_aifa_buffers(const face_aifa_info_t& input, uint32_t blocks)
{
    if (!input.aifa_map)
        return AifaFault::kNoMap;
    if (!input.aao_buf)
        return AifaFault::kNoStatistics;
    if (input.aifa_map_size != 2 * blocks)
        return AifaFault::kWrongMapSize;
    if (input.aao_size == 0 || input.aao_b.size() < blocks)
        return AifaFault::kShortStatistics;
    return AifaFault::kNone;
}

constexpr std::span<const uint8_t> confidence_plane(const face_aifa_info_t& input)
{
    return {input.aifa_map, input.aifa_map_size / 2};
}

constexpr std::span<const uint8_t> label_plane(const face_aifa_info_t& input)
{
    return {input.aifa_map + input.aifa_map_size / 2, input.aifa_map_size / 2};
}

/// Where the statistic blocks fall on one axis of the map, in map cells.
struct MapAxis {
    float offset = 0;
    float pitch = 1;

    float at(int32_t block) const { return offset + pitch * static_cast<float>(block); }
};

/// From both grids' offsets and pitches in sensor pixels.
constexpr MapAxis map_axis(int32_t stat_offset, int32_t stat_pitch, int32_t map_offset, int32_t map_pitch)
{
    const auto cell = static_cast<float>(map_pitch);
    return {static_cast<float>(stat_offset - map_offset) / cell, static_cast<float>(stat_pitch) / cell};
}

} // namespace awb
