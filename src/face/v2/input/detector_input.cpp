/*
 * Turns the detector's result into placed faces in the handle, and copies the frame's statistics
 * under their boxes. Placement projects onto the grid held in handle.stat_tg, so that grid must be
 * set first. The statistics step walks the boxes of the placed faces and therefore has to follow.
 * The AIFA input shares the placement step but fills stat_buf itself.
 */
#include "face/v2/input/detector_input.h"

#include <cstdio>

#include "face/v2/input/placement.h"

namespace awb {
namespace {

constexpr char kStep[] = "face_awb_v2_set_fd_info";

using FaceText = std::array<char, 384>;

// Returned by value, so the text lives until the log call that takes its data() has finished.
// snprintf cuts a text that is too long and still terminates it.
FaceText describe(const face_fd_face_t& face)
{
    const awb_landmark_t& eye = face.landmark[AWB_LANDMARK_LEFT_EYE];
    FaceText text;
    std::snprintf(text.data(), text.size(),
                  "id (%d), area (%d, %d, %d, %d), landmark cv (%d), landmark rip/rop (%d, %d), "
                  "landmark (%d, %d, %d, %d, %d, %d, %d, %d), race idx (%d), race cv (%d, %d, %d, %d)",
                  face.id, face.area.left, face.area.top, face.area.right, face.area.bottom, face.landmark_cv,
                  face.landmark_rip, face.landmark_rop, eye.x1, eye.y1, eye.x2, eye.y2, eye.further_points[0],
                  eye.further_points[1], eye.further_points[2], eye.further_points[3], face.race_idx, face.race_cv[0],
                  face.race_cv[1], face.race_cv[2], face.race_cv[3]);
    return text;
}

// Prints boxes as left, right, top, bottom, whereas the detector's area is printed as left, top,
// right, bottom.
FaceText describe(const face_v2_face_t& face)
{
    const awb_landmark_t& eye = face.landmark[AWB_LANDMARK_LEFT_EYE];
    const face_win_t& centre = face.center_box;
    FaceText text;
    std::snprintf(text.data(), text.size(),
                  "whole area (%d, %d, %d, %d), whole face size (%d), center area (%d, %d, %d, %d), "
                  "center face size (%d), landmark cv (%d), landmark (%d, %d, %d, %d, %d, %d, %d, %d), race idx (%d), "
                  "race cv (%d)",
                  face.box.left, face.box.right, face.box.top, face.box.bottom, face.box_area, centre.left,
                  centre.right, centre.top, centre.bottom, face.center_area, face.lm_conf, eye.x1, eye.y1, eye.x2,
                  eye.y2, eye.further_points[0], eye.further_points[1], eye.further_points[2], eye.further_points[3],
                  face.race_idx, face.race_conf);
    return text;
}

// Three slots are printed whatever the count says, so face_num tells which of them hold a
// detection.
void log_detection(const face_v2_handle_t& handle, const face_fd_info_t& info)
{
    AWB_LOG(handle.log,
            "[%d][%s] Face/gender/pose/landmark num (%d, %d, %d, %d), face 0 {%s}, face 1 {%s}, face 2 {%s}, ",
            handle.sensor_idx, kStep, info.face_num, info.gender_num, info.pose_num, info.landmark_num,
            describe(info.face[0]).data(), describe(info.face[1]).data(), describe(info.face[2]).data());
}

void log_placement(const face_v2_handle_t& handle, const GridProjection& grid)
{
    AWB_LOG(handle.log,
            "[%d][%s] Face count (%d), FOV alignment offset (%d, %d), FOV alignment stride (%f, %f), face 0 {%s}, "
            "face 1 {%s}, face 2 {%s}\n",
            handle.sensor_idx, kStep, handle.face_num, grid.x.offset, grid.y.offset, grid.x.pitch, grid.y.pitch,
            describe(handle.face[0]).data(), describe(handle.face[1]).data(), describe(handle.face[2]).data());
}

} // namespace

void face_awb_v2_set_fd_info(face_v2_handle_t& handle, const face_fd_info_t& info)
{
    log_detection(handle, info);
    const GridProjection grid = detector_projection(handle.config, handle.stat_tg);
    handle.fd_info = info;
    // Clears every slot, so that after a frame with more faces none of them remain past the new
    // count.
    handle.face = {};
    handle.face_num = info.face_num;
    // landmark_num counts from the first face: with three faces and a count of 2, the third is
    // placed by its area alone.
    for (uint32_t i = 0; i < info.face_num; ++i)
        handle.face[i] = place_face(info.face[i], i < info.landmark_num, grid, handle.tuning());
    log_placement(handle, grid);
}

void face_awb_v2_set_stat_info(face_v2_handle_t& handle, const face_stat_info_t& info)
{
    AWB_LOG(handle.log, "[%d][%s] Stat buffer (%p), size (%d)\n", handle.sensor_idx, __func__, info.blocks.data(),
            static_cast<int>(info.blocks.size_bytes()));
    // Cleared before the size check, so an input with too few blocks leaves no colours of an
    // earlier frame.
    std::ranges::fill(handle.stat_buf, RatioColor{});
    if (handle.stat_buf.empty() || info.blocks.size() < handle.stat_buf.size())
        return;
    for (const face_v2_face_t& face : handle.faces()) {
        // Uses the face's own box, while the AIFA input copies the widened one. Where faces
        // overlap, a block is written twice with the same value.
        for_each_block(face.box, [&](int32_t x, int32_t y) {
            const int32_t index = handle.block_index(x, y);
            const awb_blk_stat_t& block = info.blocks[index];
            handle.stat_buf[index] = RatioColor::of(block.r, block.g, block.b);
        });
    }
}

} // namespace awb
