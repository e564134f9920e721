// An instance's grids in the records that the sun assist takes.
#pragma once

#include "assists/sun/records.h"
#include "instance/state/frame.h"

namespace awb {

constexpr sa_stat_fov_t sa_make_stat_fov(const FrameState& frame)
{
    const awb_stat_config_t& config = frame.stat_config;
    return {frame.sensor_width, frame.sensor_height, config.origin_x,  config.origin_y, config.pitch_x,
            config.pitch_y,     config.win_num_x,    config.win_num_y, config.rotation};
}

constexpr sa_block_grid_t sa_make_block_grid(const awb_pb_config_t& grid)
{
    return {grid.num_x, grid.num_y, grid.filter_x, grid.filter_y};
}

} // namespace awb
