/*
 * Projects detected faces onto the block grid and derives the boxes and skin patches that lie
 * around them. A GridProjection is built first, from detector or sensor coordinates, and
 * place_face then runs each detection through it. The face's box comes first because the central
 * box, the widened box and the sizes of the patches are all computed from it in blocks. Landmarks
 * are optional and are taken as a whole or not at all.
 */
#include "face/v2/input/placement.h"

#include <cstdlib>
#include <optional>

#include "face/landmarks.h"

namespace awb {
namespace {

using Landmarks = std::array<awb_landmark_t, AWB_LANDMARK_NUM>;

// Both ends must lie strictly within the detector's range. Checking one bound for each is enough
// because from <= to is tested first. An area of a single point passes.
bool is_usable(const awb_face_rect_t& area)
{
    const auto inside = [](int32_t from, int32_t to) {
        return from <= to && from > -kFdHalfRange && to < kFdHalfRange;
    };
    return inside(area.left, area.right) && inside(area.top, area.bottom);
}

// A box wholly beyond an edge collapses onto that edge. std::clamp needs last to be at least 0 on
// both axes.
face_win_t limited_to(const face_win_t& box, awb_xy_t last)
{
    return {std::clamp(box.left, 0, last.x), std::clamp(box.top, 0, last.y), std::clamp(box.right, 0, last.x),
            std::clamp(box.bottom, 0, last.y)};
}

// Moves each edge toward the opposite one by half of what the ratio leaves out. With a ratio of
// half the unit the margin is a quarter, so edges 0 and 40 become 10 and 30. A ratio of one unit
// keeps the box.
face_win_t central_box(const face_win_t& box, int32_t ratio)
{
    const int32_t margin = (kFaceUnit - ratio) >> 1;
    const auto toward = [=](int32_t from, int32_t to) {
        return (to * margin + from * (kFaceUnit - margin)) >> kFaceUnitBits;
    };
    return {toward(box.left, box.right), toward(box.top, box.bottom), toward(box.right, box.left),
            toward(box.bottom, box.top)};
}

// A ratio of 0 means no change, not a box shrunk to nothing. At one and a half units a box from 20
// to 60 grows by 10 on each side, to 10 and 70. The result may leave the grid, so the caller
// limits it.
face_win_t widened_box(const face_win_t& box, int32_t ratio)
{
    const int32_t growth = ratio == 0 ? 0 : ratio - kFaceUnit;
    const int32_t across = awb_div_round(growth * (box.right - box.left), 2 * kFaceUnit);
    const int32_t down = awb_div_round(growth * (box.bottom - box.top), 2 * kFaceUnit);
    return {box.left - across, box.top - down, box.right + across, box.bottom + down};
}

/// Nothing when one of them lies outside the face.
std::optional<Landmarks> place_landmarks(const awb_fd_face_t& detected, const GridProjection& grid)
{
    Landmarks placed{};
    for (size_t i = 0; i < placed.size(); ++i) {
        const awb_landmark_t& given = detected.landmark[i];
        // The nose is a single point, so its second point is neither checked nor projected and
        // stays zero.
        const bool is_pair = i != AWB_LANDMARK_NOSE;
        // Tested in the detector's coordinates, before rounding to blocks could move a point
        // across the edge.
        if (!has_block(detected.area, given.x1, given.y1) || (is_pair && !has_block(detected.area, given.x2, given.y2)))
            return std::nullopt;
        const awb_xy_t first = grid.block_at(given.x1, given.y1);
        const awb_xy_t second = is_pair ? grid.block_at(given.x2, given.y2) : awb_xy_t{};
        placed[i] = {first.x, first.y, second.x, second.y};
    }
    return placed;
}

/// Blocks are not square, so each patch is stretched by the shape of the face's box. These give width and height.
awb_xy_t nose_size(int32_t width, int32_t height)
{
    // The side is a quarter of the shorter edge, and the stretch is half the sum of both edges
    // over the shorter one. A box of 48 by 16 gives a side of 4, stretched to 8: a patch of 8 by
    // 4.
    const int32_t side = std::min(width, height) >> 2;
    const int32_t stretched = awb_div_round(side * (width + height), 2 * std::min(width, height));
    return width > height ? awb_xy_t{stretched, side} : awb_xy_t{side, stretched};
}

/// Stretched the other way than the nose. Tunings have been made with that.
awb_xy_t forehead_size(int32_t width, int32_t height)
{
    // For the same 48 by 16 box the side is 2 and the patch 2 by 4. The divisor is the height, not
    // the shorter edge, so in a box of 16 by 48 the stretched side shrinks to 1 and the patch is 1
    // by 2.
    const int32_t side = std::min(width, height) >> 3;
    const int32_t stretched = awb_div_round(side * (width + height), 2 * height);
    return width > height ? awb_xy_t{side, stretched} : awb_xy_t{stretched, side};
}

awb_xy_t brow_size(int32_t width, int32_t height, awb_xy_t eye_to_eye)
{
    // Taking the larger component of the distance keeps the size useful when the head is turned
    // and the eyes lie above each other. Eyes 16 blocks apart in a 48 by 16 box give a side of 2,
    // stretched by the full ratio of 3 to 6.
    const int32_t side = std::max(std::abs(eye_to_eye.x), std::abs(eye_to_eye.y)) >> 3;
    const int32_t stretched = awb_div_round(side * std::max(width, height), std::min(width, height));
    return width > height ? awb_xy_t{stretched, side} : awb_xy_t{side, stretched};
}

face_win_t patch_around(awb_xy_t centre, awb_xy_t size, awb_xy_t last)
{
    // Halves are rounded down, so sizes 4 and 5 both reach two blocks to each side of the centre.
    const awb_xy_t half{size.x >> 1, size.y >> 1};
    return limited_to({centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}, last);
}

// Reads face.box and face.landmark, so both must be set before the call.
SkinPatches skin_patches(const face_v2_face_t& face, awb_xy_t last)
{
    const int32_t width = face.box.right - face.box.left;
    const int32_t height = face.box.bottom - face.box.top;
    const FacePoints points = face_points(face.landmark);
    const awb_xy_t forehead = forehead_point(points);
    // Weighted one to three, which puts the brow nearer to the eyes: with the forehead at row 10
    // and the eyes at row 18 it falls on row 16.
    const awb_xy_t brow = PairMean<awb_xy_t>().add(forehead, 1).add(points.eye_mid, 3).value();
    const awb_xy_t nose = nose_size(width, height);
    // A patch's last row and column are never read, so the nose may end just beyond the grid.
    return {patch_around(forehead, forehead_size(width, height), last),
            patch_around(brow, brow_size(width, height, points.eye_r - points.eye_l), last),
            patch_around(points.vn, nose, last + awb_xy_t{1, 1}), patch_around(points.lc, nose, last),
            patch_around(points.rc, nose, last)};
}

} // namespace

awb_xy_t GridProjection::block_at(int32_t across, int32_t down) const
{
    return {x.pitch > 0 ? x.block_at(across, columns) : 0, y.pitch > 0 ? y.block_at(down, rows) : 0};
}

face_win_t GridProjection::box_of(const awb_face_rect_t& area) const
{
    const awb_xy_t first = block_at(area.left, area.top);
    const awb_xy_t last = block_at(area.right, area.bottom);
    return {first.x, first.y, last.x, last.y};
}

GridProjection detector_projection(const face_config_t& config, const awb_face_grid_t& stat_tg)
{
    // A pitch below 1 is passed on as 0, the value at which block_at puts everything on the first
    // block.
    const auto axis = [](int32_t offset, int32_t pitch, int32_t sensor_size) {
        const FdAxis scaled = fd_axis(offset, pitch, sensor_size);
        return pitch >= 1 ? scaled : FdAxis{scaled.offset, 0};
    };
    return {axis(stat_tg.off_x, stat_tg.pitch_x, config.sensor_w),
            axis(stat_tg.off_y, stat_tg.pitch_y, config.sensor_h), config.win_num_x, config.win_num_y};
}

GridProjection sensor_projection(const face_config_t& config)
{
    const awb_face_grid_t grid = full_fov_grid(config);
    return {{grid.off_x, static_cast<float>(grid.pitch_x)},
            {grid.off_y, static_cast<float>(grid.pitch_y)},
            config.win_num_x,
            config.win_num_y};
}

face_v2_face_t place_face(const face_fd_face_t& detected, bool has_landmarks, const GridProjection& grid,
                          const awb_faceawb_Param& tuning)
{
    // An unusable face carries nothing but its type; no box or confidence is filled in.
    if (!is_usable(detected.area) || grid.columns == 0)
        return {.proc_type = kProcUnusable};

    const awb_xy_t last{grid.columns - 1, grid.rows - 1};
    face_v2_face_t face{.race_idx = detected.race_idx, .race_conf = face_ratio(detected.race_confidence(), 100)};
    face.box = grid.box_of(detected.area);
    face.center_box = limited_to(central_box(face.box, tuning.center_ratio), last);
    face.ext_box = limited_to(widened_box(face.box, tuning.ext_ratio), last);
    face.box_area = area_of(face.box);
    face.center_area = area_of(face.center_box);

    // A landmark confidence of 0 counts as having none. The face is then returned with its boxes
    // and without kProcLandmarks.
    if (!has_landmarks || detected.landmark_cv == 0)
        return face;
    if (const auto landmarks = place_landmarks(detected, grid)) {
        face.proc_type = kProcLandmarks;
        face.landmark = *landmarks;
        face.lm_conf = face_ratio(detected.landmark_cv, 100);
        face.lm_box = skin_patches(face, last);
    }
    return face;
}

} // namespace awb
