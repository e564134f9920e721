// Where a segmentation map lies on the statistics grid.
#pragma once

#include <cstdint>
#include <optional>

#include "assists/sun/records.h"

namespace awb {

/// Blocks or cells from `begin` up to, but without, `end`.
struct IndexSpan {
    uint16_t begin = 0;
    uint16_t end = 0;

    int32_t size() const { return end - begin; }
};

/// Along one axis of the statistics. Lengths are sensor output pixels.
struct AxisAlignment {
    int32_t stat_length = 0;
    int32_t pitch = 0; ///< of the statistics blocks
    int32_t map_offset = 0;
    int32_t map_length = 0;
    int32_t cell_size = 0;
    IndexSpan blocks; ///< that the map covers
    IndexSpan cells;  ///< that cover them
};

struct MapAlignment {
    AxisAlignment x;
    AxisAlignment y;
};

/// Whether the map's rows run down the statistics grid.
constexpr bool is_sideways(uint32_t orientation)
{
    return orientation != 0 && orientation != 180;
}

/// Nothing, and a line that says why, when the map does not fit the statistics.
std::optional<MapAlignment> align_fields_of_view(const Logger& log, const sa_stat_fov_t& fov,
                                                 const sa_map_input_t& input);

} // namespace awb
