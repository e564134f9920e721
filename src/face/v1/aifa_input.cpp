#include "face/v1/aifa_input.h"

#include <algorithm>
#include <new>
#include <optional>

#include "face/dump.h"
#include "face/v1/handle.h"
#include "face/v1/skin_map.h"
#include "runtime/fixed_point.h"
#include "runtime/trace.h"

namespace awb {
namespace {

constexpr char kAifaStep[] = "face_awb_v1_set_aifa_info";

/// Both grids in the pixels of the binned sensor.
struct MapPlacement {
    awb_face_grid_t stat;
    awb_face_grid_t map;
    int32_t bin_x = 1;
    int32_t bin_y = 1;
    MapAxis x;
    MapAxis y;
};

AifaStatus buffer_status(const face_v1_handle_t& handle)
{
    switch (check_aifa_buffers(handle.aifa.input, handle.config.win_count())) {
    case AifaFault::kNoMap:
    case AifaFault::kNoStatistics:
        return AifaStatus::kMissingBuffer;
    case AifaFault::kWrongMapSize:
        return AifaStatus::kWrongFormat;
    case AifaFault::kShortStatistics:
        return AifaStatus::kEmptyStatistics;
    case AifaFault::kNone:
        break;
    }
    return AifaStatus::kInUse;
}

void dump_input(face_v1_handle_t& handle)
{
    const face_aifa_info_t& input = handle.aifa.input;
    const uint32_t frame = handle.aifa.dump_frames++;
    const FaceDump aifa =
        write_face_dump("faceawb_aifa_dump", frame, input.aifa_magic, input.aifa_map, input.aifa_map_size);
    const FaceDump aao = write_face_dump("faceawb_aao_dump", frame, input.stat_magic, input.aao_buf, input.aao_size);
    AWB_LOG(handle.log,
            "[%d][AIFADUMP] FileDumped(%d), AaoMagNum(%d), AifaMagNum(%d), AaoFileName(%s), AifaFileName(%s)\n",
            handle.sensor_idx, frame, input.stat_magic, input.aifa_magic, aao.name.data(), aifa.name.data());
}

bool make_room_for_map(face_v1_handle_t& handle)
{
    SkinMap& map = handle.aifa.map;
    const uint32_t magic = handle.aifa.input.aifa_magic;
    if (!map.cells.empty() && std::ssize(map.cells) >= handle.config.win_count()) {
        AWB_LOG(handle.log, "[%d][%s] FAMagNum:%d Existed AIFA buffer = 0x%X, size=%d MapWH:%d/%d \n",
                handle.sensor_idx, kAifaStep, magic, low_address(map.cells.data()), map.bytes(), map.width, map.height);
        return true;
    }
    map = {};
    try {
        map.cells.resize(handle.config.win_count());
    } catch (const std::bad_alloc&) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] AIFA malloc fail \n", handle.sensor_idx, kAifaStep);
        return false;
    }
    AWB_LOG(handle.log, "[%d][%s] FAMagNum:%d malloc AIFA buffer = 0x%X, size=%d \n", handle.sensor_idx, kAifaStep,
            magic, low_address(map.cells.data()), map.bytes());
    return true;
}

/// Nothing when the host's numbers do not describe two grids.
std::optional<MapPlacement> placement_from_host(const awb_face_grid_t& stat, const awb_aifa_geometry_t& host)
{
    if (std::min({stat.off_x, stat.off_y, host.aifa_tg_off_x, host.aifa_tg_off_y}) < 0 ||
        std::min({stat.pitch_x, stat.pitch_y, host.aifa_grid_w, host.aifa_grid_h, host.aifa_tg_w, host.aifa_tg_h,
                  host.tg_w, host.tg_h, host.bin_w, host.bin_h}) < 1)
        return std::nullopt;

    const int32_t bin_x = div_trunc(host.tg_w, host.bin_w);
    const int32_t bin_y = div_trunc(host.tg_h, host.bin_h);
    const awb_face_grid_t map{.off_x = div_trunc(host.aifa_tg_off_x, bin_x),
                              .off_y = div_trunc(host.aifa_tg_off_y, bin_y),
                              .pitch_x = div_trunc(div_trunc(host.aifa_tg_w, host.aifa_grid_w), bin_x),
                              .pitch_y = div_trunc(div_trunc(host.aifa_tg_h, host.aifa_grid_h), bin_y)};
    if (map.pitch_x == 0 || map.pitch_y == 0)
        return std::nullopt;
    return MapPlacement{.stat = stat,
                        .map = map,
                        .bin_x = bin_x,
                        .bin_y = bin_y,
                        .x = map_axis(stat.off_x, stat.pitch_x, map.off_x, map.pitch_x),
                        .y = map_axis(stat.off_y, stat.pitch_y, map.off_y, map.pitch_y)};
}

MapPlacement place_map(face_v1_handle_t& handle)
{
    FaceAifaState& aifa = handle.aifa;
    const awb_face_grid_t full = full_fov_grid(handle.config);
    const MapPlacement placement =
        placement_from_host(aifa.input.stat_tg, aifa.input.geometry).value_or(MapPlacement{.stat = full, .map = full});
    aifa.stat_tg = placement.stat;
    aifa.map_x = placement.x;
    aifa.map_y = placement.y;
    return placement;
}

void log_input(const face_v1_handle_t& handle, const MapPlacement& at, int32_t mapped_faces)
{
    const face_aifa_info_t& input = handle.aifa.input;
    AWB_LOG(handle.log,
            "[%d][%s] FAMagNum:%d AIFACount:%d ValidFaceCount:%d, Orient:%d StatMagNum:%d FdInfoCount:%d, FABuf:%p, "
            "FABufSize:%d, StatTgOffset: %d, %d, StatTgStride: %d, %d, AfterBinSize: %d, %d, AifaTgOffset: %d, %d, "
            "AifaTgStride: %d, %d, TgSize: %d, %d, BinRatio: %d, %d, StatAifaOffset: %f, %f, StatAifaStride: %f, %f\n",
            handle.sensor_idx, kAifaStep, input.aifa_magic, input.aifa_count, mapped_faces, input.orient,
            input.stat_magic, input.fd_info.face_num, input.aifa_map, input.aifa_map_size, at.stat.off_x, at.stat.off_y,
            at.stat.pitch_x, at.stat.pitch_y, input.geometry.bin_w, input.geometry.bin_h, at.map.off_x, at.map.off_y,
            at.map.pitch_x, at.map.pitch_y, input.geometry.tg_w, input.geometry.tg_h, at.bin_x, at.bin_y, at.x.offset,
            at.y.offset, at.x.pitch, at.y.pitch);
}

/// The buffers can be read, and there is room for the map.
AifaStatus take_map(face_v1_handle_t& handle)
{
    FaceAifaState& aifa = handle.aifa;
    const uint32_t version = aifa.input.map_version;
    // The statistics' geometry holds whatever the map is, and places the detector's later faces too.
    const MapPlacement placement = place_map(handle);
    if (!map_is_on_stat_grid(version) && !map_has_own_grid(version)) {
        AWB_LOG_ALWAYS(handle.log, "[%d][%s]L(%d) AIFA map version(%d) incorrect!\n", handle.sensor_idx, kAifaStep,
                       __LINE__, version);
        return AifaStatus::kWrongFormat;
    }

    list_aifa_faces(handle);
    if (aifa.face_num == 0)
        return AifaStatus::kNoFace;

    const int32_t mapped_faces = build_skin_map(handle);
    aifa.valid = mapped_faces > 0;
    if (aifa.valid)
        face_awb_v1_set_fd_info(handle, aifa.input.fd_info);
    log_input(handle, placement, mapped_faces);
    return aifa.valid ? AifaStatus::kInUse : AifaStatus::kNotMapped;
}

bool ready_dump_folder(const face_v1_handle_t& handle)
{
    if (face_dump_folder_exists()) {
        AWB_LOG(handle.log, "[%d][AIFADUMP] Dump folder exists (%s)\n)", handle.sensor_idx, kFaceDumpFolder);
        return true;
    }
    const int error = make_face_dump_folder();
    AWB_LOG(handle.log, "[%d][AIFADUMP] Mkdir(%s), err(%d\n)", handle.sensor_idx, kFaceDumpFolder, error);
    return error == 0;
}

} // namespace

FaceStatus face_awb_v1_set_aifa_info(face_v1_handle_t& handle, const face_aifa_info_t& input)
{
    const TraceSection section(handle.trace_en, "face_ctrl_set_aifa");
    FaceAifaState& aifa = handle.aifa;
    aifa.valid = false;
    if (aifa.status == AifaStatus::kSwitchedOff)
        return kFaceOk;

    aifa.input = input;
    aifa.status = buffer_status(handle);
    if (aifa.status != AifaStatus::kInUse)
        return kFaceAifaRefused;
    if (aifa.dump_on)
        dump_input(handle);
    if (!make_room_for_map(handle)) {
        aifa.status = AifaStatus::kNotMapped;
        return kFaceNoMemory;
    }
    aifa.status = take_map(handle);
    return kFaceOk;
}

void face_awb_v1_recheck_aifa(face_v1_handle_t& handle)
{
    FaceAifaState& aifa = handle.aifa;
    if (const AifaStatus status = buffer_status(handle); status != AifaStatus::kInUse)
        aifa.status = status;
    else if (aifa.map.cells.empty())
        aifa.status = AifaStatus::kNotMapped;
    else if (aifa.face_num == 0)
        aifa.status = AifaStatus::kNoFace;
    else if (aifa.valid)
        face_awb_v1_set_fd_info(handle, aifa.input.fd_info);
}

void switch_aifa_dump(face_v1_handle_t& handle, bool on)
{
    FaceAifaState& aifa = handle.aifa;
    if (on == aifa.dump_on || (on && !ready_dump_folder(handle)))
        return;
    if (on)
        AWB_LOG(handle.log, "[%d][AIFADUMP] AIFA dump start, dump folder (%s)\n", handle.sensor_idx, kFaceDumpFolder);
    else
        AWB_LOG(handle.log, "[%d][AIFADUMP] AIFA dump end, frame dumped (%d)\n", handle.sensor_idx, aifa.dump_frames);
    aifa.dump_on = on;
    aifa.dump_frames = 0;
}

std::array<FdAxis, 2> stat_fd_axes(const face_v1_handle_t& handle, const char* caller)
{
    const awb_face_grid_t& stat = handle.aifa.stat_tg;
    const FdAxis across = fd_axis(stat.off_x, stat.pitch_x, handle.config.sensor_w);
    const FdAxis down = fd_axis(stat.off_y, stat.pitch_y, handle.config.sensor_h);
    AWB_LOG(handle.log, "[%d][%s] FdOffset(%d, %d), FdPitch(%f, %f)\n", handle.sensor_idx, caller, across.offset,
            down.offset, across.pitch, down.pitch);
    return {across, down};
}

} // namespace awb
