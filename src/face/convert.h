// The host's face inputs in the checked form that the module takes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/face.h"

namespace awb {

struct face_fd_face_t : awb_fd_face_t {
    int32_t race_idx; ///< 0..3 or AWB_FACE_RACE_NONE
    std::array<int32_t, AWB_FACE_RACE_NUM> race_cv;

    bool has_race() const { return race_idx >= 0 && race_idx < AWB_FACE_RACE_NUM; }

    /// The confidence of the face's own race in percent, 0 without one.
    int32_t race_confidence() const { return has_race() ? race_cv[race_idx] : 0; }
};

/// No count is above AWB_MAX_FACES.
struct face_fd_info_t {
    uint32_t face_num = 0;
    uint32_t gender_num = 0;
    uint32_t pose_num = 0;
    uint32_t landmark_num = 0;
    std::array<face_fd_face_t, AWB_MAX_FACES> face{};
    uint32_t frame_word = 0;
    awb_fd_frame_info_t frame_info{};
};

/// The buffers are still the host's.
struct face_aifa_info_t {
    uint32_t map_version = 0;
    uint32_t aifa_magic = 0;
    uint32_t orient = 0;
    uint32_t aifa_count = 0; ///< as the host gave it: it may exceed the records
    const uint8_t* aifa_map = nullptr;
    uint32_t aifa_map_size = 0;
    uint32_t stat_magic = 0;
    const void* aao_buf = nullptr;
    uint32_t aao_size = 0;
    /// The colour planes, as far as `aao_size` holds them.
    std::span<const uint32_t> aao_r;
    std::span<const uint32_t> aao_g;
    std::span<const uint32_t> aao_b;
    awb_face_grid_t stat_tg{};
    awb_aifa_geometry_t geometry{};
    int32_t hdr_ratio = 0;
    int32_t midtone_gain = 0;
    face_fd_info_t fd_info;
    awb_person_list_t det{};
    std::array<face_aifa_face_t, AWB_MAX_AIFA_FACES> aifa_face{};
};

/// Bounds the counts and the races, and drops the landmarks of a face when one of them lies outside the frame.
face_fd_info_t face_fd_info_convert(const awb_fd_info_t& host);

/// The ISP platform id tells where the colour planes lie in the statistics buffer.
face_aifa_info_t face_aifa_info_convert(const awb_aifa_info_t& host, uint32_t isp_platform);

/// Takes a result from the golden module's colours to those of the unit with this pregain.
face_cust_result_t face_golden_to_unit_convert(const face_cust_result_t& golden, const awb_gain_t& pregain);

} // namespace awb
