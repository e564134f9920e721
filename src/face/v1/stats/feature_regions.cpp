#include "face/v1/stats/feature_regions.h"

#include <algorithm>
#include <cstdlib>

#include "face/grid.h"
#include "face/landmarks.h"
#include "face/v1/arithmetic.h"

namespace awb {
namespace {

/// Along one axis. It may lie anywhere, and its length may be 0 or less.
struct Run {
    int32_t start;
    int32_t length;
};

int32_t block_of(int32_t coordinate, int32_t blocks)
{
    return std::min(fd_to_grid_line(coordinate, blocks), blocks - 1);
}

/// In detector units.
Run run_in_frame(int32_t centre, int32_t half)
{
    const int32_t start = std::max(centre - half, -kFdHalfRange);
    return {start, centre + half < kFdHalfRange ? 2 * half + 1 : kFdHalfRange - 1 - start};
}

/// From detector units to blocks. The last block of the grid is never part of the result.
Run fstat_box_to_grid(Run run, int32_t blocks)
{
    const int32_t start = block_of(run.start, blocks);
    const int32_t length = std::max(rescaled(run.length, blocks, kFdRange), 1);
    return {start, start + length >= blocks ? blocks - 1 - start : length};
}

Run run_on_grid(int32_t centre, int32_t half, int32_t blocks)
{
    const int32_t start = std::max(centre - half, 0);
    return {start, centre + half >= blocks ? blocks - 1 - start : 2 * half + 1};
}

/// The first and last block of the run that exist. The last comes before the first when there is none.
awb_bounds_t blocks_of(Run run, int32_t blocks)
{
    const auto end = static_cast<int32_t>(std::clamp<int64_t>(int64_t{run.start} + run.length, 0, blocks));
    return {std::max(run.start, 0), end - 1};
}

face_win_t region_of(Run across, Run down, const face_config_t& config)
{
    const awb_bounds_t columns = blocks_of(across, config.win_num_x);
    const awb_bounds_t rows = blocks_of(down, config.win_num_y);
    return {columns.low, rows.low, columns.high, rows.high};
}

/// `half` times the ratio of a rectangle's mean side to its shorter side.
int32_t stretched(int32_t half, int32_t width, int32_t height)
{
    return rescaled(half, width + height, 2 * std::min(width, height));
}

/// Of the nose and the cheeks, in detector units: longer where the face is.
awb_xy_t cheek_half_size(const awb_face_rect_t& area)
{
    const int32_t width = std::abs(fd_from_edge(area.right) - fd_from_edge(area.left)) + 1;
    const int32_t height = std::abs(fd_from_edge(area.bottom) - fd_from_edge(area.top)) + 1;
    const int32_t shorter = (std::min(width, height) >> 3) + 1;
    const int32_t longer = stretched(shorter, width, height);
    return width < height ? awb_xy_t{shorter, longer} : awb_xy_t{longer, shorter};
}

/// In blocks: a band across the face's long axis.
awb_xy_t forehead_half_size(const face_win_t& window)
{
    const int32_t width = width_of(window);
    const int32_t height = height_of(window);
    const int32_t shorter = (std::min(width, height) >> 4) + 1;
    const int32_t longer = stretched(shorter, width, height);
    return width < height ? awb_xy_t{longer, shorter} : awb_xy_t{shorter, longer};
}

/// In blocks: an eighth of the eyes' distance, in the window's proportions.
awb_xy_t brow_half_size(const FacePoints& points, const face_win_t& window)
{
    const int32_t width = width_of(window);
    const int32_t height = height_of(window);
    const awb_xy_t eyes = points.eye_l - points.eye_r;
    const int32_t half = awb_div_round(std::max(std::abs(eyes.x), std::abs(eyes.y)), 8);
    return height < width ? awb_xy_t{rescaled(half, width, height), half}
                          : awb_xy_t{half, rescaled(half, height, width)};
}

FacePoints on_grid(FacePoints points, const face_config_t& config)
{
    for (awb_xy_t* point : {&points.eye_l, &points.eye_r, &points.eye_mid, &points.mouth, &points.vn})
        *point = {block_of(point->x, config.win_num_x), block_of(point->y, config.win_num_y)};
    return points;
}

} // namespace

SkinPatches place_face_features(const face_fd_face_t& detected, const face_win_t& window, const face_config_t& config)
{
    const auto around_landmark = [&, half = cheek_half_size(detected.area)](awb_xy_t centre) {
        return region_of(fstat_box_to_grid(run_in_frame(centre.x, half.x), config.win_num_x),
                         fstat_box_to_grid(run_in_frame(centre.y, half.y), config.win_num_y), config);
    };
    const auto around_block = [&](awb_xy_t centre, awb_xy_t half) {
        return region_of(run_on_grid(centre.x, half.x, config.win_num_x),
                         run_on_grid(centre.y, half.y, config.win_num_y), config);
    };

    const FacePoints points = face_points(detected.landmark);
    const FacePoints blocks = on_grid(points, config);
    const awb_xy_t forehead = forehead_point(blocks);
    const awb_xy_t brow{awb_div_round(3 * blocks.eye_mid.x + forehead.x, 4),
                        awb_div_round(3 * blocks.eye_mid.y + forehead.y, 4)};
    return {around_block(forehead, forehead_half_size(window)), around_block(brow, brow_half_size(blocks, window)),
            around_landmark(points.vn), around_landmark(points.lc), around_landmark(points.rc)};
}

} // namespace awb
