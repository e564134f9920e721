#include "face/v1/skin_map.h"

#include <algorithm>
#include <optional>
#include <span>

#include "face/v1/handle.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

int32_t own_face_count(const face_aifa_info_t& input)
{
    return static_cast<int32_t>(std::min<size_t>(input.aifa_count, input.aifa_face.size()));
}

void clear_map(face_v1_handle_t& handle)
{
    SkinMap& map = handle.aifa.map;
    map.width = handle.config.win_num_x;
    map.height = handle.config.win_num_y;
    map.version = handle.aifa.input.map_version;
    std::ranges::fill(map.cells, face_skin_cell_t{});
}

/// The block's colour with what the host's map says at `map_index`.
void fill_cell(FaceAifaState& aifa, int32_t block, size_t map_index)
{
    const face_aifa_info_t& input = aifa.input;
    aifa.map.cells[block] = {.skin = class_of_label(input.map_version, label_plane(input)[map_index]),
                             .conf = confidence_plane(input)[map_index],
                             .r = input.aao_r[block],
                             .g = input.aao_g[block],
                             .b = input.aao_b[block]};
}

/// Fills the box from a map with a grid of its own. A position before the map's first row or column counts as
/// `lowest`. Stops, and gives false, at the first one outside the map.
bool resample_box(FaceAifaState& aifa, const face_win_t& box, int32_t lowest)
{
    const int32_t width = aifa.map.width;
    const auto cell = [&](float position) { return int64_t{std::max(saturate_cast<int32_t>(position), lowest)}; };
    float map_y = aifa.map_y.at(box.top);
    for (int32_t y = box.top; y <= box.bottom; ++y, map_y += aifa.map_y.pitch) {
        float map_x = aifa.map_x.at(box.left);
        for (int32_t x = box.left; x <= box.right; ++x, map_x += aifa.map_x.pitch) {
            const int64_t map_index = width * cell(map_y) + cell(map_x);
            if (map_index < 0 || map_index >= width * aifa.map.height)
                return false;
            fill_cell(aifa, y * width + x, map_index);
        }
    }
    return true;
}

/// Runs `fill` on the box of each face in use until it fails, and counts its successes.
template <typename Fill>
int32_t map_each_face(const face_v1_handle_t& handle, const char* caller, Fill fill)
{
    int32_t mapped = 0;
    for (int32_t index = 0; index < handle.aifa.face_num; ++index) {
        const auto& [valid, face_idx, box] = handle.aifa.faces[index];
        if (!valid)
            continue;
        if (!handle.aifa.map.covers(box) || width_of(box) < 2 || height_of(box) < 2) {
            AWB_LOG_ALWAYS(handle.log, "[%d][%s]L(%d) AIFA info incorrect Idx(%d), X(%d, %d), Y(%d, %d)!\n",
                           handle.sensor_idx, caller, __LINE__, index, box.left, box.right, box.top, box.bottom);
            continue;
        }
        if (!fill(box))
            break;
        ++mapped;
    }
    return mapped;
}

void log_buffers(const face_v1_handle_t& handle, const char* caller)
{
    const face_aifa_info_t& input = handle.aifa.input;
    AWB_LOG(handle.log,
            "[%d][%s] FAMagNum:%d AIFACount:%d, FDCount:%d, StatWH(%d, %d), MapBuffAddr=0x%x, LabelAddr=0x%x, "
            "ConfAddr=0x%x, StatAddr=0x%x StatBufSize=%d\n",
            handle.sensor_idx, caller, input.aifa_magic, input.aifa_count, input.fd_info.face_num,
            handle.config.win_num_x, handle.config.win_num_y, low_address(input.aifa_map),
            low_address(label_plane(input).data()), low_address(confidence_plane(input).data()),
            low_address(input.aao_buf), input.aao_size);
}

void log_buffers_and_classes(const face_v1_handle_t& handle, const char* caller)
{
    const face_aifa_info_t& input = handle.aifa.input;
    const face_win_t& box = handle.aifa.faces.front().box;
    const LabelClasses& v6 = kV6LabelClasses;
    AWB_LOG(handle.log,
            "[%d][%s] FAMagNum:%d, AIFACount:%d, FDCount:%d, Area(%d, %d, %d, %d), StatWH(%d, %d), MapBuffAddr=0x%x, "
            "LabelAddr=0x%x, ConfAddr=0x%x, StatAddr=0x%x, StatBufSize=%d, AifaBufAddr=0x%x, "
            "face_v6(%d, %d, %d, %d, %d, %d, %d, %d)\n",
            handle.sensor_idx, caller, input.aifa_magic, input.aifa_count, input.fd_info.face_num, box.left, box.top,
            box.right, box.bottom, handle.config.win_num_x, handle.config.win_num_y, low_address(input.aifa_map),
            low_address(label_plane(input).data()), low_address(confidence_plane(input).data()),
            low_address(input.aao_buf), input.aao_size, low_address(handle.aifa.map.cells.data()), v6[0], v6[1], v6[2],
            v6[3], v6[4], v6[5], v6[6], v6[7]);
}

int32_t fcmn_set_aifa_map_v1(face_v1_handle_t& handle)
{
    log_buffers(handle, __func__);
    return map_each_face(handle, __func__, [&aifa = handle.aifa](const face_win_t& box) {
        for_each_block(box, [&](int32_t x, int32_t y) {
            const int32_t block = y * aifa.map.width + x;
            fill_cell(aifa, block, block);
        });
        return true;
    });
}

int32_t fcmn_set_aiseg_map(face_v1_handle_t& handle)
{
    log_buffers_and_classes(handle, __func__);
    return map_each_face(handle, __func__, [&](const face_win_t& box) { return resample_box(handle.aifa, box, 0); });
}

int32_t fcmn_set_whole_aiseg_map(face_v1_handle_t& handle)
{
    log_buffers(handle, __func__);
    resample_box(handle.aifa, {0, 0, handle.aifa.map.width - 1, handle.aifa.map.height - 1}, INT32_MIN);
    return handle.aifa.face_num;
}

/// The smallest box that holds all the skin within `box`.
std::optional<face_win_t> skin_bounds(const SkinMap& map, const face_win_t& box)
{
    std::optional<face_win_t> skin;
    if (!map.covers(box))
        return skin;
    for_each_block(box, [&](int32_t x, int32_t y) {
        if (map.at(x, y).skin != kSkinClass)
            return;
        const face_win_t so_far = skin.value_or(face_win_t{x, y, x, y});
        skin = {std::min(so_far.left, x), so_far.top, std::max(so_far.right, x), y};
    });
    return skin;
}

void fcmn_get_aifa_bound_box(const face_v1_handle_t& handle, face_win_t& box)
{
    const auto skin = skin_bounds(handle.aifa.map, box);
    if (!skin) {
        AWB_LOG(handle.log, "[%d][%s] origRect(%d, %d, %d, %d) found B-BOX fail.\n", handle.sensor_idx, __func__,
                box.left, box.top, box.right, box.bottom);
        return;
    }
    AWB_LOG(handle.log, "[%d][%s] BBox origRect(%d, %d, %d, %d), newRect(%d, %d, %d, %d)\n", handle.sensor_idx,
            __func__, box.left, box.top, box.right, box.bottom, skin->left, skin->top, skin->right, skin->bottom);
    box = *skin;
}

int32_t fill_map(face_v1_handle_t& handle)
{
    const uint32_t version = handle.aifa.map.version;
    if (map_is_on_stat_grid(version))
        return fcmn_set_aifa_map_v1(handle);
    if (version == kWholeFrameMapVersion && (handle.avoid_face_mode & AWB_AVOID_FACE_SKIN) != 0)
        return fcmn_set_whole_aiseg_map(handle);
    return fcmn_set_aiseg_map(handle);
}

} // namespace

void list_aifa_faces(face_v1_handle_t& handle)
{
    FaceAifaState& aifa = handle.aifa;
    const face_aifa_info_t& input = aifa.input;
    aifa.face_num = own_face_count(input);
    for (int32_t index = 0; index < aifa.face_num; ++index) {
        const face_aifa_face_t& record = input.aifa_face[index];
        aifa.faces[index] = {.valid = record.valid != 0, .face_idx = record.face_idx, .box = record.box};
    }
    if (!map_has_own_grid(input.map_version))
        return;

    const auto [across, down] = stat_fd_axes(handle, "face_awb_v1_set_aifa_info");
    const int32_t columns = handle.config.win_num_x;
    const int32_t rows = handle.config.win_num_y;
    aifa.face_num = static_cast<int32_t>(input.fd_info.face_num);
    for (int32_t index = own_face_count(input); index < aifa.face_num; ++index) {
        const awb_face_rect_t& area = input.fd_info.face[index].area;
        aifa.faces[index] = {.valid = true,
                             .face_idx = index,
                             .box = {across.block_at(area.left, columns), down.block_at(area.top, rows),
                                     across.block_at(area.right, columns), down.block_at(area.bottom, rows)}};
    }
}

int32_t build_skin_map(face_v1_handle_t& handle)
{
    clear_map(handle);
    const int32_t mapped = fill_map(handle);
    for (AifaFace& own : std::span(handle.aifa.faces).first(own_face_count(handle.aifa.input)))
        fcmn_get_aifa_bound_box(handle, own.box);
    return mapped;
}

} // namespace awb
