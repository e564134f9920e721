// Rectangles on the statistics grid, and how the face detector's coordinates fall on that grid.
#pragma once

#include <algorithm>
#include <cstdint>

#include "face/records.h"

namespace awb {

/// Detector coordinates run from -kFdHalfRange to kFdHalfRange.
inline constexpr int32_t kFdHalfRange = 1000;
inline constexpr int32_t kFdRange = 2 * kFdHalfRange;

/// A detector coordinate counted from the edge of the frame, and kept within it.
constexpr int32_t fd_from_edge(int32_t coordinate)
{
    return std::clamp(coordinate, -kFdHalfRange, kFdHalfRange) + kFdHalfRange;
}

/// The nearest of the lines between `blocks` blocks; not limited to the grid.
int32_t fd_to_grid_line(int32_t coordinate, int32_t blocks);

constexpr int32_t width_of(const face_win_t& window)
{
    return window.right - window.left + 1;
}

constexpr int32_t height_of(const face_win_t& window)
{
    return window.bottom - window.top + 1;
}

constexpr int32_t area_of(const face_win_t& window)
{
    return width_of(window) * height_of(window);
}

constexpr bool has_block(const face_win_t& window, int32_t x, int32_t y)
{
    return x >= window.left && x <= window.right && y >= window.top && y <= window.bottom;
}

/// Whether the window has blocks and all of them lie on a grid of this size.
constexpr bool lies_on_grid(const face_win_t& window, int32_t columns, int32_t rows)
{
    return window.left >= 0 && window.left <= window.right && window.right < columns && window.top >= 0 &&
           window.top <= window.bottom && window.bottom < rows;
}

/// Calls `visit(x, y)` for each block of the window, row by row.
template <typename Visit>
void for_each_block(const face_win_t& window, Visit visit)
{
    for (int32_t y = window.top; y <= window.bottom; ++y) {
        for (int32_t x = window.left; x <= window.right; ++x)
            visit(x, y);
    }
}

/// `config` itself, or the same without blocks when no statistics can have its grid.
face_config_t with_usable_grid(face_config_t config);

/// The grid that covers the sensor as far as whole pitches do, centred on it.
awb_face_grid_t full_fov_grid(const face_config_t& config);

/// One axis of a statistics grid in detector coordinates.
struct FdAxis {
    int32_t offset;
    float pitch;

    float blocks_at(int32_t coordinate) const { return static_cast<float>(coordinate - offset) / pitch; }

    /// The block that holds the coordinate, or the nearest of `blocks`.
    int32_t block_at(int32_t coordinate, int32_t blocks) const;
};

/// From the axis in sensor pixels. A pitch below one pixel counts as one detector unit.
FdAxis fd_axis(int32_t offset, int32_t pitch, int32_t sensor_size);

} // namespace awb
