// Where a detected face and its parts lie on the statistics grid.
#pragma once

#include "face/convert.h"
#include "face/grid.h"
#include "face/v2/state.h"

namespace awb {

/// Takes the coordinates of the detector, or of the sensor, to the nearest block of the grid.
struct GridProjection {
    FdAxis x;
    FdAxis y;
    int32_t columns;
    int32_t rows;

    /// On an axis without a pitch everything falls on the first block.
    awb_xy_t block_at(int32_t across, int32_t down) const;
    face_win_t box_of(const awb_face_rect_t& area) const;
};

GridProjection detector_projection(const face_config_t& config, const awb_face_grid_t& stat_tg);

/// From sensor pixels to a grid that covers the whole sensor.
GridProjection sensor_projection(const face_config_t& config);

/// A face with its boxes and, where they lie inside it, its landmarks. Nothing is measured yet.
face_v2_face_t place_face(const face_fd_face_t& detected, bool has_landmarks, const GridProjection& grid,
                          const awb_faceawb_Param& tuning);

} // namespace awb
