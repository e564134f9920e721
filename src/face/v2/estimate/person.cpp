#include "face/v2/estimate/person.h"

#include "face/segmentation.h"
#include "face/v2/input/placement.h"
#include "face/v2/input/replay.h"

namespace awb {
namespace {

constexpr char kSelection[] = "face_awb_v2_set_pd_info";

/// The same in both known numberings of the objects' classes.
constexpr int32_t kPersonClass = 0;

/// The classes of a map from 1 up to this one are parts of a person.
constexpr uint32_t kLastBodyClass = 4;

bool is_known_numbering(uint32_t version)
{
    return version == 1 || version == 5;
}

/// The first of equals.
int32_t largest_person(const face_v2_handle_t& handle)
{
    const awb_person_list_t& list = handle.aifa_info.det;
    const int64_t sensor_area = int64_t{handle.config.sensor_w} * handle.config.sensor_h;
    int32_t chosen = kNobody;
    int32_t largest = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        if (list.person[i].person_class != kPersonClass)
            continue;
        const awb_face_rect_t& area = list.person[i].area;
        const int32_t size = face_ratio(int64_t{area.right - area.left} * (area.bottom - area.top), sensor_area);
        AWB_LOG(handle.log, "[%d][%s] Idx(%d), Area(%d,%d,%d,%d), SizeRatioTG(%d)\n", handle.sensor_idx, kSelection, i,
                area.left, area.top, area.right, area.bottom, size);
        if (size > largest) {
            largest = size;
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

int32_t body_size(const face_v2_handle_t& handle, const face_win_t& box)
{
    const KeptAifaInput& map = handle.aifa_info;
    int32_t blocks = 0;
    for_each_block(box, [&](int32_t x, int32_t y) {
        const uint32_t part = class_of_label(map.map_version, map.labels[handle.block_index(x, y)]);
        blocks += part != 0 && part <= kLastBodyClass;
    });
    return face_ratio(blocks, handle.config.win_count());
}

face_v2_pd_state_t find_person(const face_v2_handle_t& handle)
{
    const awb_person_list_t& list = handle.aifa_info.det;
    if (!is_known_numbering(list.version))
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] Undefined PD class version (%d)\n", handle.sensor_idx, kSelection,
                       list.version);
    face_v2_pd_state_t state{.pd_flag = 1, .person_idx = largest_person(handle)};
    if (state.person_idx != kNobody) {
        state.person_box = sensor_projection(handle.config).box_of(list.person[state.person_idx].area);
        state.person_size = body_size(handle, state.person_box);
    }
    const face_win_t& box = state.person_box;
    AWB_LOG(handle.log, "[%d][%s] Person: MaxIdx(%d), Area(%d,%d,%d,%d), SizeRatio(%d)\n", handle.sensor_idx,
            kSelection, state.person_idx, box.left, box.top, box.right, box.bottom, state.person_size);
    return state;
}

void find_largest_face(face_v2_handle_t& handle)
{
    face_v2_pd_state_t& state = handle.pd_state;
    for (uint32_t i = 0; i < handle.face_num; ++i) {
        if (handle.face[i].size_ratio > state.max_face_size) {
            state.max_face_idx = static_cast<int32_t>(i);
            state.max_face_size = handle.face[i].size_ratio;
        }
    }
}

int32_t size_confidence(int32_t size, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    return std::clamp(awb_interp_linear(size, x0, x1, y0, y1), 0, kFaceUnit);
}

} // namespace

void face_awb_v2_set_pd_info(face_v2_handle_t& handle)
{
    const face_pd_info_t& replay = handle.pd_info;
    if (replay.sim_valid)
        handle.aifa_info.det.count = std::min<uint32_t>(replay.exif.person.sim_person_num, AWB_MAX_PERSONS);
    if (!handle.tuning().pd_en || !handle.aifa_en || handle.aifa_info.labels.empty())
        handle.pd_state = {};
    else
        handle.pd_state = replay.sim_valid ? replay_person(handle) : find_person(handle);
}

void face_awb_v2_calc_pd_conf(face_v2_handle_t& handle)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    const face_v2_pd_state_t& state = handle.pd_state;
    PersonConfidence conf;
    if (state.pd_flag != 0 && state.person_idx != kNobody) {
        find_largest_face(handle);
        AWB_LOG(handle.log, "[%d][%s] Face: MaxIdx(%d) MaxSizeRtaio(%d)\n", handle.sensor_idx, __func__,
                state.max_face_idx, state.max_face_size);
        conf.person_conf = size_confidence(state.person_size, tuning.person_size_x0, tuning.person_size_x1,
                                           tuning.person_size_y0, tuning.person_size_y1);
        conf.face_conf = size_confidence(state.max_face_size, tuning.face_size_x0, tuning.face_size_x1,
                                         tuning.face_size_y0, tuning.face_size_y1);
    }

    const auto smoothed = [&](int32_t previous, int32_t now) {
        return handle.in_simulation() ? now
                                      : ScalarMean().add(previous, tuning.pd_w_prev).add(now, tuning.pd_w_cur).value();
    };
    conf.smooth_person_conf = smoothed(handle.res_prev.person.smooth_person_conf, conf.person_conf);
    conf.smooth_face_conf = smoothed(handle.res_prev.person.smooth_face_conf, conf.face_conf);
    conf.pd_conf = conf.smooth_face_conf + face_product(kFaceUnit - conf.smooth_face_conf, conf.smooth_person_conf);
    handle.res_cur.person = conf;
    AWB_LOG(handle.log, "[%d][%s] FaceSizeConf(%d->%d), PersonSizeConf(%d->%d), PDConf(%d)\n", handle.sensor_idx,
            __func__, conf.face_conf, conf.smooth_face_conf, conf.person_conf, conf.smooth_person_conf, conf.pd_conf);
}

} // namespace awb
