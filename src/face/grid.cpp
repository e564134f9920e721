#include "face/grid.h"

#include "runtime/fixed_point.h"

namespace awb {

int32_t fd_to_grid_line(int32_t coordinate, int32_t blocks)
{
    return awb_div_round((coordinate + kFdHalfRange) * blocks, kFdRange);
}

face_config_t with_usable_grid(face_config_t config)
{
    if (config.win_num_x < 1 || config.win_num_y < 1 || int64_t{config.win_num_x} * config.win_num_y > HLS_MAX_BLOCKS)
        config.win_num_x = config.win_num_y = 0;
    return config;
}

awb_face_grid_t full_fov_grid(const face_config_t& config)
{
    const int32_t pitch_x = div_trunc(config.sensor_w, config.win_num_x);
    const int32_t pitch_y = div_trunc(config.sensor_h, config.win_num_y);
    return {.off_x = (config.sensor_w - pitch_x * config.win_num_x) >> 1,
            .off_y = (config.sensor_h - pitch_y * config.win_num_y) >> 1,
            .pitch_x = pitch_x,
            .pitch_y = pitch_y};
}

int32_t FdAxis::block_at(int32_t coordinate, int32_t blocks) const
{
    return std::clamp(saturate_cast<int32_t>(blocks_at(coordinate)), 0, std::max(blocks - 1, 0));
}

FdAxis fd_axis(int32_t offset, int32_t pitch, int32_t sensor_size)
{
    return {.offset = div_trunc(offset * kFdRange, sensor_size) - kFdHalfRange,
            .pitch = pitch >= 1 ? static_cast<float>(pitch) * kFdRange / static_cast<float>(sensor_size) : 1.0F};
}

} // namespace awb
