#include "face/convert.h"

#include <algorithm>

#include "face/grid.h"
#include "hwstat/hls_view.h"
#include "runtime/fixed_point.h"
#include "runtime/gain.h"

namespace awb {
namespace {

bool inside_frame(int32_t coordinate)
{
    return coordinate > -kFdHalfRange && coordinate < kFdHalfRange;
}

bool lies_inside_frame(const awb_landmark_t& landmark)
{
    const auto& further = landmark.further_points;
    return inside_frame(landmark.x1) && inside_frame(landmark.y1) && inside_frame(landmark.x2) &&
           inside_frame(landmark.y2) && std::all_of(std::begin(further), std::end(further), inside_frame);
}

void drop_landmarks(awb_fd_face_t& face)
{
    std::ranges::fill(face.landmark, awb_landmark_t{});
    face.landmark_cv = face.landmark_rip = face.landmark_rop = 0;
}

face_fd_face_t checked_face(const awb_fd_info_t& host, uint32_t index, bool has_landmarks)
{
    face_fd_face_t face{host.face[index], static_cast<int32_t>(host.race_idx[index]), {}};
    std::ranges::copy(host.race_cv[index], face.race_cv.begin());
    if (!face.has_race())
        face.race_idx = AWB_FACE_RACE_NONE;
    if (!has_landmarks || !std::ranges::all_of(face.landmark, lies_inside_frame))
        drop_landmarks(face);
    return face;
}

/// The entries of one channel's averages that lie within the host's buffer.
std::span<const uint32_t> color_plane(const awb_aifa_info_t& host, uint32_t isp_platform, size_t channel)
{
    const size_t capacity = hls_max_blocks(isp_platform);
    const size_t start = hls_averages_end(isp_platform, 0) - (2 - channel) * capacity * sizeof(uint32_t);
    if (!host.aao_buf || host.aao_size <= start)
        return {};
    return {static_cast<const uint32_t*>(host.aao_buf) + start / sizeof(uint32_t),
            std::min(capacity, (host.aao_size - start) / sizeof(uint32_t))};
}

} // namespace

face_fd_info_t face_fd_info_convert(const awb_fd_info_t& host)
{
    face_fd_info_t info{.frame_word = host.frame_word, .frame_info = host.frame_info};
    if (host.face_num == 0 || host.face_num > AWB_MAX_FACES)
        return info;

    const auto or_all = [&](uint32_t count) { return count >= 1 && count < AWB_MAX_FACES ? count : host.face_num; };
    info.face_num = host.face_num;
    info.gender_num = or_all(host.gender_num);
    info.pose_num = or_all(host.pose_num);
    info.landmark_num = or_all(host.landmark_num);
    for (uint32_t i = 0; i < info.face_num; ++i)
        info.face[i] = checked_face(host, i, i < info.landmark_num);
    return info;
}

face_aifa_info_t face_aifa_info_convert(const awb_aifa_info_t& host, uint32_t isp_platform)
{
    return {.map_version = host.map_version,
            .aifa_magic = host.aifa_magic,
            .orient = host.orient,
            .aifa_count = host.aifa_count,
            .aifa_map = host.aifa_map,
            .aifa_map_size = host.aifa_map_size,
            .stat_magic = host.stat_magic,
            .aao_buf = host.aao_buf,
            .aao_size = host.aao_size,
            .aao_r = color_plane(host, isp_platform, 0),
            .aao_g = color_plane(host, isp_platform, 1),
            .aao_b = color_plane(host, isp_platform, 2),
            .stat_tg = host.stat_tg,
            .geometry = host.geometry,
            .hdr_ratio = host.hdr_ratio,
            .midtone_gain = host.midtone_gain,
            .fd_info = face_fd_info_convert(host.fd_info),
            .det = host.det,
            .aifa_face = std::to_array(host.aifa_face)};
}

face_cust_result_t face_golden_to_unit_convert(const face_cust_result_t& golden, const awb_gain_t& pregain)
{
    const auto scaled = [](uint32_t value, uint32_t by, uint32_t over) {
        return static_cast<uint32_t>(awb_div_round(static_cast<int32_t>(value * by), static_cast<int32_t>(over)));
    };
    const auto scaled_ratio = [&](float ratio, uint32_t over) {
        const auto product = saturate_cast<int32_t>(ratio * static_cast<float>(pregain.g));
        return static_cast<float>(awb_div_round(product, static_cast<int32_t>(over)));
    };

    face_cust_result_t unit = golden;
    unit.face_r = scaled(golden.face_r, AWB_GAIN_UNIT, pregain.r);
    unit.face_g = scaled(golden.face_g, AWB_GAIN_UNIT, pregain.g);
    unit.face_b = scaled(golden.face_b, AWB_GAIN_UNIT, pregain.b);
    unit.neut_x = scaled_ratio(golden.neut_x, pregain.r);
    unit.neut_y = scaled_ratio(golden.neut_y, pregain.b);
    unit.gain = {scaled(golden.gain.r, pregain.r, pregain.g), scaled(golden.gain.g, AWB_GAIN_UNIT, pregain.g),
                 scaled(golden.gain.b, pregain.b, pregain.g)};
    return unit;
}

} // namespace awb
