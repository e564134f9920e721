// The grids that the statistics come in: the ISP's windows, and the parent blocks that group them.
#pragma once

#include <cstdint>

#include "chroma_eq/statistics.h"

namespace awb {

/// The grid of an instance that has seen no statistics configuration.
constexpr awb_pb_config_t awb_pb_grid_default()
{
    return {AWB_MAX_PB_NUM_X, AWB_MAX_PB_NUM_Y, 4, 4};
}

struct StatWindow {
    awb_stat_config_t config{}; ///< its window counts have been checked
    int32_t sensor_width = 0;
    int32_t sensor_height = 0;

    /// As derived from the windows or set by the host. Whoever walks the blocks takes `grid()` instead.
    awb_pb_config_t requested_grid = awb_pb_grid_default();

    /// The parent-block grid in force: the requested one, cut down to the windows that there are now.
    awb_pb_config_t grid() const;

    int32_t window_count() const { return config.win_num_x * config.win_num_y; }
    int32_t parent_block_count() const;
};

} // namespace awb
