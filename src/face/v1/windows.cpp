/*
 * Turns the detector's face boxes into windows on the statistics grid. The faces are copied into
 * the handle, cut to the tuned limit and moved to the view that the statistics cover; then their
 * edges are rounded to grid lines and the result is scaled about its middle. Faces with too few
 * blocks get no window, so a window's index can differ from the detector's, and `fd_idx` links the
 * two. New windows make the old statistics meaningless, so both are cleared together.
 */
#include "face/v1/windows.h"

#include <algorithm>

#include "face/grid.h"
#include "face/v1/handle.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

constexpr char kAlignment[] = "fcmn_fd_fov_alignment";

bool same_grid(const awb_face_grid_t& a, const awb_face_grid_t& b)
{
    return a.off_x == b.off_x && a.off_y == b.off_y && a.pitch_x == b.pitch_x && a.pitch_y == b.pitch_y;
}

/// The coordinate that the detector would give if it saw just what the statistics cover.
int32_t aligned(int32_t coordinate, const FdAxis& axis, int32_t blocks)
{
    // Scales a position in blocks to the detector's range about the middle: block 30 of 120 gives
    // 2000 * 30 / 120 - 1000 = -500. `blocks` must not be 0, which `fcmn_fd_fov_alignment` sees
    // to.
    const float position = kFdRange * axis.blocks_at(coordinate) / static_cast<float>(blocks) - kFdHalfRange;
    // Points outside the statistics are pinned to the edge. A face wholly outside ends up flat on
    // it, where `beyond_an_edge` finds it.
    return std::clamp(saturate_cast<int32_t>(position), -kFdHalfRange, kFdHalfRange);
}

void align_face(const face_v1_handle_t& handle, face_fd_face_t& detected, const FdAxis& across, const FdAxis& down)
{
    const auto align = [&](int32_t& x, int32_t& y) {
        x = aligned(x, across, handle.config.win_num_x);
        y = aligned(y, down, handle.config.win_num_y);
    };
    awb_face_rect_t& area = detected.area;
    const awb_landmark_t& eye = detected.landmark[AWB_LANDMARK_LEFT_EYE];

    AWB_LOG(handle.log, "[%d][%s] OriginMgrArea(%d, %d, %d, %d), OriginLandmarkPoint (%d, %d)\n", handle.sensor_idx,
            kAlignment, area.left, area.right, area.top, area.bottom, eye.x1, eye.y1);
    align(area.left, area.top);
    align(area.right, area.bottom);
    for (awb_landmark_t& landmark : detected.landmark) {
        align(landmark.x1, landmark.y1);
        align(landmark.x2, landmark.y2);
    }
    AWB_LOG(handle.log, "[%d][%s] NewMgrArea(%d, %d, %d, %d), NewLandmarkPoint (%d, %d)\n", handle.sensor_idx,
            kAlignment, area.left, area.right, area.top, area.bottom, eye.x1, eye.y1);
}

/// The detector sees the whole sensor, while a zoomed frame's statistics cover only a part of it.
void fcmn_fd_fov_alignment(face_v1_handle_t& handle)
{
    const awb_face_grid_t& stat = handle.aifa.stat_tg;
    const awb_face_grid_t full = full_fov_grid(handle.config);
    AWB_LOG(handle.log,
            "[%d][%s] StatTgOffset(%d, %d), StatTgPitch(%d, %d), FullFovOffset(%d, %d), FullFovPitch(%d, %d)\n",
            handle.sensor_idx, kAlignment, stat.off_x, stat.off_y, stat.pitch_x, stat.pitch_y, full.off_x, full.off_y,
            full.pitch_x, full.pitch_y);
    // Nothing needs moving when the statistics cover the full view or their grid is not given; and
    // without blocks the scaling would divide by 0.
    if (same_grid(stat, full) || same_grid(stat, {}) || handle.config.win_count() == 0)
        return;

    const auto [across, down] = stat_fd_axes(handle, kAlignment);
    face_fd_info_t& fd_info = handle.windows.fd_info;
    for (uint32_t i = 0; i < fd_info.face_num; ++i)
        align_face(handle, fd_info.face[i], across, down);
}

bool beyond_an_edge(int32_t a, int32_t b)
{
    // Taking the larger and the smaller value makes the order of the edges irrelevant. A span from
    // -1200 to -1000 lies outside, one from -1200 to -900 does not.
    return std::max(a, b) <= -kFdHalfRange || std::min(a, b) >= kFdHalfRange;
}

/// The grid lines nearest to the box's edges. `box` is counted from the frame's corner.
awb_face_rect_t grid_lines(const awb_face_rect_t& box, const face_config_t& config)
{
    // `fd_to_grid_line` counts from the middle of the frame and `box` from its corner, hence the
    // shift by half the range.
    const auto line = [](int32_t position, int32_t blocks) { return fd_to_grid_line(position - kFdHalfRange, blocks); };
    return {.left = awb_clamp(line(box.left, config.win_num_x), 0, std::max(config.win_num_x - 1, 0)),
            .top = awb_clamp(line(box.top, config.win_num_y), 0, std::max(config.win_num_y - 1, 0)),
            .right = line(box.right, config.win_num_x),
            .bottom = line(box.bottom, config.win_num_y)};
}

/// The window is blank when the face covers no block.
FaceWindow window_of(const face_v1_handle_t& handle, int32_t fd_idx)
{
    const face_fd_face_t& detected = handle.windows.fd_info.face[fd_idx];
    const awb_face_rect_t& area = detected.area;
    FaceWindow window{.fd_idx = fd_idx};
    awb_face_rect_t box{};

    if (beyond_an_edge(area.left, area.right) || beyond_an_edge(area.top, area.bottom)) {
        AWB_LOG(handle.log, "[%d][FaceAWB] Face area check error!!! Idx:%d OrigMgr(L,R,T,B) = (%d, %d, %d, %d)\n",
                handle.sensor_idx, fd_idx, area.left, area.right, area.top, area.bottom);
    } else {
        box = {fd_from_edge(area.left), fd_from_edge(area.top), fd_from_edge(area.right), fd_from_edge(area.bottom)};
        const awb_face_rect_t lines = grid_lines(box, handle.config);
        // Small boxes can have both edges rounded to the same line and then cover no block.
        if (lines.right > lines.left && lines.bottom > lines.top) {
            window.raw = {lines.left, lines.top, lines.right - 1, lines.bottom - 1};
            // The area is that of the box and not of the blocks, so neither rounding nor
            // `win_ratio` changes a face's weight.
            window.face_size = area_of(box);
        } else {
            AWB_LOG(handle.log,
                    "[%d][FaceAWB] WinBlk convert error, Idx:%d LRTB, OrgMgr(%d,%d,%d,%d), NewMgr(%d,%d,%d,%d), "
                    "StatCoord(%d,%d,%d,%d)\n",
                    handle.sensor_idx, fd_idx, area.left, area.right, area.top, area.bottom, box.left, box.right,
                    box.top, box.bottom, lines.left, lines.right, lines.top, lines.bottom);
        }
    }
    AWB_LOG(handle.log,
            "[%d][FaceAWB] Idx:%d Left:%d Right:%d Low:%d Hi:%d Size:%d, NewMgr(L,R,T,B) = (%d, %d, %d, %d), "
            "OrigMgr(L,R,T,B) = (%d, %d, %d, %d)\n",
            handle.sensor_idx, fd_idx, window.raw.left, window.raw.right, window.raw.top, window.raw.bottom,
            window.face_size != 0 ? detected.size : 0, box.left, box.right, box.top, box.bottom, area.left, area.right,
            area.top, area.bottom);
    return window;
}

/// The first and last block of a run that is shrunk or grown about its middle.
awb_bounds_t scaled_run(int32_t first, int32_t last, int32_t percent, int32_t blocks)
{
    const int32_t length = last - first;
    const int32_t scaled = length * percent / 100;
    // A negative margin shrinks. From 10 to 20 the length is 10: at 50 percent the margin is -2
    // and gives 12 to 18, at 150 percent it is 3 and gives 7 to 23. Where the halves do not come
    // out even, the run ends up one longer than asked.
    const int32_t margin = percent <= 100 ? -((length - scaled) >> 1) : (scaled - length + 1) >> 1;
    return {std::max(first - margin, 0), std::min(last + margin, blocks - 1)};
}

face_win_t scaled_window(const face_win_t& raw, int32_t percent, const face_config_t& config)
{
    const awb_bounds_t columns = scaled_run(raw.left, raw.right, percent, config.win_num_x);
    const awb_bounds_t rows = scaled_run(raw.top, raw.bottom, percent, config.win_num_y);
    return {columns.low, rows.low, columns.high, rows.high};
}

bool is_given(const awb_landmark_t& landmark)
{
    // Four zeros stand for a group that the detector did not give; a single nonzero coordinate is
    // enough to count.
    return (landmark.x1 | landmark.y1 | landmark.x2 | landmark.y2) != 0;
}

awb_face_rect_t landmark_on_grid(const awb_landmark_t& landmark, const face_config_t& config)
{
    return {fd_to_grid_line(landmark.x1, config.win_num_x), fd_to_grid_line(landmark.y1, config.win_num_y),
            fd_to_grid_line(landmark.x2, config.win_num_x), fd_to_grid_line(landmark.y2, config.win_num_y)};
}

void log_landmarks(const face_v1_handle_t& handle, int32_t fd_idx)
{
    for (int32_t group = 0; group < AWB_LANDMARK_NUM; ++group) {
        const awb_landmark_t& landmark = handle.windows.fd_info.face[fd_idx].landmark[group];
        const awb_face_rect_t blocks = landmark_on_grid(landmark, handle.config);
        // The nose is logged as a single point, so its second corner is left out.
        if (group == AWB_LANDMARK_NOSE) {
            AWB_LOG(handle.log, "[%d][FaceAWB] Idx:%d LandMarkIdx:%d Left:%d Low:%d MgrLeft:%d MgrTop:%d \n",
                    handle.sensor_idx, fd_idx, group, blocks.left, blocks.top, landmark.x1, landmark.y1);
        } else if (is_given(landmark)) {
            AWB_LOG(handle.log,
                    "[%d][FaceAWB] Idx:%d LandMarkIdx:%d Left:%d Right:%d Low:%d Hi:%d MgrLeft:%d MgrRight:%d "
                    "MgrTop:%d MgrBottom:%d\n",
                    handle.sensor_idx, fd_idx, group, blocks.left, blocks.right, blocks.top, blocks.bottom, landmark.x1,
                    landmark.x2, landmark.y1, landmark.y2);
        }
    }
}

void log_window(const face_v1_handle_t& handle, int32_t index)
{
    const FaceWindow& window = handle.windows.mgr_faces[index];
    AWB_LOG(handle.log, "[%d][FaceAWB] Idx:%d FaceWin L:%d R:%d Low:%d Hi:%d FaceWinScale L:%d R:%d Low:%d Hi:%d\n",
            handle.sensor_idx, index, window.raw.left, window.raw.right, window.raw.top, window.raw.bottom,
            window.scaled.left, window.scaled.right, window.scaled.top, window.scaled.bottom);

    const face_fd_face_t& detected = handle.detected(window);
    if (handle.settings.common.landmark_weight == 0 || detected.landmark_cv < 1)
        return;
    const auto blocks = [&](int32_t group) {
        const awb_landmark_t& landmark = detected.landmark[group];
        return is_given(landmark) ? landmark_on_grid(landmark, handle.config) : awb_face_rect_t{};
    };
    const awb_face_rect_t left = blocks(AWB_LANDMARK_LEFT_EYE);
    const awb_face_rect_t right = blocks(AWB_LANDMARK_RIGHT_EYE);
    const awb_face_rect_t mouth = blocks(AWB_LANDMARK_MOUTH);
    AWB_LOG(handle.log,
            "[%d][FaceAWB] Idx:%d LeftEye L:%d R:%d Low:%d Hi:%d RightEye L:%d R:%d Low:%d Hi:%d Mouth L:%d R:%d "
            "Low:%d Hi:%d\n",
            handle.sensor_idx, index, left.left, left.right, left.top, left.bottom, right.left, right.right, right.top,
            right.bottom, mouth.left, mouth.right, mouth.top, mouth.bottom);
}

void place_face(face_v1_handle_t& handle, int32_t fd_idx)
{
    FaceWindow window = window_of(handle, fd_idx);
    if (handle.log.level != 0)
        log_landmarks(handle, fd_idx);
    // Comes before the size check, so a face too small for a window also sets the flag, and no
    // later face resets it.
    if (handle.detected(window).face_attr == AWB_FACE_ATTR_FEMALE)
        handle.windows.special_face = true;
    // The test uses the unscaled blocks, and it drops the blank windows as well. Scaling may still
    // leave a window narrower than this.
    if (width_of(window.raw) < 2 || height_of(window.raw) < 2)
        return;
    window.scaled = scaled_window(window.raw, handle.settings.win_ratio, handle.config);
    handle.windows.mgr_faces.push_back(window);
}

FacePortrait portrait_verdict(const awb_fd_frame_info_t& info, int32_t portrait_mode)
{
    if (portrait_mode != 1 || info.fd_flag != 1)
        return {};
    const auto a = saturate_cast<int32_t>(info.fd_val_a * 1000);
    const auto b = saturate_cast<int32_t>(info.fd_val_b * 1000);
    // The difference is taken between the converted numbers: 0.25 and 0.5 give 250 and 500, so
    // 250.
    return {.fd_value = static_cast<int32_t>(info.fd_value), .fd_val_b_ms = b, .fd_val_diff_ms = b - a};
}

} // namespace

void face_awb_v1_set_fd_info(face_v1_handle_t& handle, const face_fd_info_t& fd_info)
{
    FaceWindows& windows = handle.windows;
    windows.fd_info = fd_info;
    windows.fd_info.face_num = std::min<uint32_t>(fd_info.face_num, handle.settings.face_limit);
    AWB_LOG(handle.log, "[%d][%s] FaceLimit(%d), FaceNum(%d), LandmarkNum(%d)\n", handle.sensor_idx, __func__,
            handle.settings.face_limit, windows.fd_info.face_num, fd_info.landmark_num);
    // With both users switched off just the face list is renewed; the windows and `face_detect`
    // keep their last values.
    if (!handle.pref.enable && !handle.ast.enable)
        return;

    // Alignment changes the stored faces in place, so it runs once for each new copy and before
    // the windows are made from them.
    fcmn_fd_fov_alignment(handle);
    clear_face_windows(handle);
    for (uint32_t fd_idx = 0; fd_idx < windows.fd_info.face_num; ++fd_idx)
        place_face(handle, static_cast<int32_t>(fd_idx));
    for (int32_t index = 0; handle.log.level != 0 && index < windows.mgr_faces.size(); ++index)
        log_window(handle, index);

    windows.portrait = portrait_verdict(fd_info.frame_info, handle.settings.pref.ast_portrait_mode);
    // Counts as a detection only with at least one window and a portrait value of 0. The assist
    // gets its own copy below.
    windows.face_detect = !windows.mgr_faces.empty() && windows.portrait.fd_value == 0;
    handle.ast.face_detect = windows.face_detect;
}

void clear_face_windows(face_v1_handle_t& handle)
{
    handle.windows.mgr_faces.clear();
    handle.windows.face_detect = false;
    handle.windows.special_face = false;
    // The statistics are indexed by window, so they cannot outlast the windows.
    handle.stats.clear();
}

} // namespace awb
