// The host's face segmentation (AIFA), kept as a skin map on the statistics grid with each block's colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "face/convert.h"
#include "face/grid.h"
#include "face/records.h"
#include "face/segmentation.h"

namespace awb {

struct face_v1_handle_t;

/// Why the segmentation is not in use. The numbers appear in the debug information.
enum class AifaStatus : int32_t {
    kInUse = 0,
    kSwitchedOff = 1,
    kMissingBuffer = 2,
    kEmptyStatistics = 3,
    kWrongFormat = 4, ///< the map's size or version
    kNoFace = 6,
    kNotMapped = 7, ///< no memory, or no face that lies on the map
};

struct SkinMap {
    std::vector<face_skin_cell_t> cells; ///< allocated for the first map, and kept
    int32_t width = 0;
    int32_t height = 0;
    uint32_t version = 0;

    face_skin_cell_t& at(int32_t x, int32_t y) { return cells[y * width + x]; }
    const face_skin_cell_t& at(int32_t x, int32_t y) const { return cells[y * width + x]; }

    bool covers(const face_win_t& box) const { return !cells.empty() && lies_on_grid(box, width, height); }
    uint32_t bytes() const { return static_cast<uint32_t>(cells.size() * sizeof(face_skin_cell_t)); }
};

/// A face of the segmentation. Its box may be anywhere.
struct AifaFace {
    bool valid = false;
    int32_t face_idx = 0; ///< in the detector's result
    face_win_t box{};
};

struct FaceAifaState {
    bool active = false; ///< switched on
    bool valid = false;  ///< the skin map holds faces
    AifaStatus status = AifaStatus::kInUse;
    face_aifa_info_t input; ///< the last one; its buffers are no longer there to be read

    SkinMap map;
    std::array<AifaFace, AWB_MAX_FACES> faces{};
    int32_t face_num = 0;

    /// Where the statistics lie on the sensor and on the host's map. All 0 until a map has come.
    awb_face_grid_t stat_tg{};
    MapAxis map_x;
    MapAxis map_y;

    bool dump_on = false;
    uint32_t dump_frames = 0;
};

/// Builds the skin map, and takes the faces that came with it in place of the detector's last. An input that cannot be
/// used leaves its reason in `aifa.status`; only unreadable buffers and lack of memory are answered as failures.
FaceStatus face_awb_v1_set_aifa_info(face_v1_handle_t& handle, const face_aifa_info_t& input);

/// Takes the last input's faces again, since the frame's own detector result has replaced them meanwhile.
void face_awb_v1_recheck_aifa(face_v1_handle_t& handle);

/// Starts or stops writing every input to files.
void switch_aifa_dump(face_v1_handle_t& handle, bool on);

/// The statistics grid in detector coordinates, across and down. `caller` is for the log.
std::array<FdAxis, 2> stat_fd_axes(const face_v1_handle_t& handle, const char* caller);

/// The logs show addresses by their low half.
inline uint32_t low_address(const void* address)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

} // namespace awb
