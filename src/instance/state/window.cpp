/*
 * Limits the requested parent-block grid to what the windows can fill, worked out anew on each
 * call from the stored settings.
 */
#include "instance/state/window.h"

#include "runtime/fixed_point.h"

namespace awb {

awb_pb_config_t StatWindow::grid() const
{
    const auto fitting = [](int16_t parent_blocks, int32_t windows, int32_t filter) {
        // 30 windows at a filter of 4 hold at most 7 blocks.
        return static_cast<int16_t>(std::min<int32_t>(parent_blocks, div_trunc(windows, filter)));
    };
    awb_pb_config_t grid = requested_grid;
    grid.num_x = fitting(grid.num_x, config.win_num_x, grid.filter_x);
    grid.num_y = fitting(grid.num_y, config.win_num_y, grid.filter_y);
    return grid;
}

int32_t StatWindow::parent_block_count() const
{
    const awb_pb_config_t in_force = grid();
    return in_force.num_x * in_force.num_y;
}

} // namespace awb
