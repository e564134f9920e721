// All that face white balance version 2 keeps for one sensor.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "face/control_table.h"
#include "face/v2/report/debug_block.h"
#include "face/v2/settings.h"
#include "face/v2/state.h"

namespace awb {

/// A statistic block in the segmentation. Dump files hold it as it lies here.
struct SegmentedBlock {
    int32_t label = 0; ///< 0 background, 1 skin, above that other parts of a person
    int32_t conf = 0;
};

/// What is needed of the last segmentation input after its call has returned.
struct KeptAifaInput {
    uint32_t aifa_magic = 0;
    int32_t hdr_ratio = 0;
    int32_t midtone_gain = 0;
    awb_person_list_t det{}; ///< its count is within its entries

    uint32_t map_version = 0;
    std::vector<uint8_t> labels; ///< empty unless the input was accepted
};

/// What a handle without a tuning reads.
inline constexpr awb_faceawb_Param kNoFaceTuning{};

struct face_v2_handle_t : FaceHandleBase {
    /// Both are read where their owner keeps them, so that a reload reaches the module at once. Null until the tuning
    /// has come, and again once the owner has taken it back.
    face_v2_param_t param;
    ScaledLevels levels; ///< of the tuning as it was at the last frame's properties

    face_config_t config;
    awb_face_grid_t stat_tg{}; ///< the configuration's, or that of a segmentation input since
    bool face_en = false;
    bool aifa_en = false;
    bool excl_map_en = false;
    FaceStatus status = kFaceOk;

    face_prop_info_t prop_info;
    int32_t nav_value = 0;   ///< blends the two sides of the LUTs
    bool speed_flag = false; ///< smooth over time
    face_sim_info_t sim_info;
    face_pd_info_t pd_info;
    face_fd_info_t fd_info;
    KeptAifaInput aifa_info;

    // Each of these is either empty or as large as the configuration says.
    std::vector<RatioColor> stat_buf; ///< filled only where the faces are
    std::vector<SegmentedBlock> aifa_buf;
    std::vector<int32_t> excl_map; ///< skin blocks in each parent block
    std::vector<uint8_t> dbg_img;
    bool excl_map_valid = false;
    bool dbg_img_valid = false;

    uint32_t face_num = 0;
    std::array<face_v2_face_t, AWB_MAX_FACES> face{};
    FaceGroups grp_cur{};
    FaceGroups grp_prev{};
    face_v2_res_t res_cur;
    face_v2_res_t res_prev;
    face_v2_pd_state_t pd_state;

    face_dbg_block_t dbg_block;
    bool dump_on = false;
    uint32_t dump_frame = 0;

    std::span<face_v2_face_t> faces() { return std::span(face).first(face_num); }
    std::span<const face_v2_face_t> faces() const { return std::span(face).first(face_num); }

    const awb_faceawb_Param& tuning() const { return param.tuning ? *param.tuning : kNoFaceTuning; }

    int32_t block_index(int32_t x, int32_t y) const { return y * config.win_num_x + x; }
    bool in_simulation() const { return sim_info.sim_mode >= 1; }
};

/// Gives an empty buffer `count` zeroed entries. False when there is no memory.
template <typename Entry>
bool allocate_face_buffer(std::vector<Entry>& buffer, size_t count)
{
    try {
        buffer.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <typename Entry>
uint32_t face_buffer_bytes(const std::vector<Entry>& buffer)
{
    return static_cast<uint32_t>(buffer.size() * sizeof(Entry));
}

} // namespace awb
