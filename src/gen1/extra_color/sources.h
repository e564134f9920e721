// Asks the assists where they put the light, to confirm that an extra colour is an object's and not the light's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gen1/extra_color/detection.h"

namespace awb {

struct SourceEstimate {
    awb_xy_t point{};
    int32_t confidence = 0; ///< percent
};

/// What the assists say of this frame.
struct SourceReadings {
    std::array<std::optional<SourceEstimate>, AWB_COLOR_SOURCES> estimates; ///< by awb_color_source
    int32_t face_size = 0;                                                  ///< while there is a face estimate
};

/// Those of the face module, the map assist and the colour sensor, where each has one.
SourceReadings read_color_sources(uint32_t sensor_index);

/// Whether the entry listens to any assist.
bool has_sources(const awb1_extra_color_entry_t& entry);

/// Weighs the readings that the entry listens to by their confidences and their distances from its reference.
FusedSources fuse_sources(const awb1_extra_color_entry_t& entry, const awb_color_common_t& common,
                          const SourceReadings& readings);

} // namespace awb
