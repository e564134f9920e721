/*
 * Rebuilds faces and a person from the values recorded in a picture's EXIF data. For each face the
 * record is turned back into a detection, and the measured colour, confidences and weight are
 * written straight into the handle's face. The boxes and landmarks already in that face are left
 * as they are.
 */
#include "face/v2/input/replay.h"

#include "face/v2/input/placement.h"

namespace awb {
namespace {

// The first four words are the two points, and the last four go to further_points in the same
// order.
awb_landmark_t eye_from(const int16_t (&words)[8])
{
    return {words[0], words[1], words[2], words[3], {words[4], words[5], words[6], words[7]}};
}

face_fd_face_t recorded_detection(const face_v2_sim_face_t& recorded)
{
    face_fd_face_t face{};
    face.area = {recorded.left, recorded.top, recorded.right, recorded.bottom};
    face.landmark[AWB_LANDMARK_LEFT_EYE] = eye_from(recorded.left_eye);
    face.landmark[AWB_LANDMARK_RIGHT_EYE] = eye_from(recorded.right_eye);
    face.landmark[AWB_LANDMARK_MOUTH] = {recorded.mouth[0], recorded.mouth[1], recorded.mouth[2], recorded.mouth[3]};
    face.landmark[AWB_LANDMARK_NOSE] = {recorded.nose[0], recorded.nose[1]};
    face.landmark_cv = recorded.landmark_cv;
    face.landmark_rip = recorded.landmark_rip;
    face.landmark_rop = recorded.landmark_rop;
    face.face_attr = recorded.face_attr;
    face.race_idx = recorded.race_idx;
    // Checked before the index is used on race_cv. Only the recorded race gets a confidence, and
    // the others stay 0.
    if (face.has_race())
        face.race_cv[face.race_idx] = recorded.race_cv;
    else
        face.race_idx = AWB_FACE_RACE_NONE;
    return face;
}

void take_measurement(face_v2_face_t& face, const face_v2_sim_face_t& recorded, awb_rotation_t rotation)
{
    face.proc_type = static_cast<FaceProcType>(recorded.proc_type);
    face.proc_status = static_cast<FaceProcStatus>(recorded.proc_status);
    face.color = {recorded.glevel, recorded.rg_ratio, recorded.bg_ratio};
    // Not part of the record: the point is derived from the recorded colour for the handle's
    // current rotation.
    face.face_xy = face.color.point(rotation);
    face.blk_ratio_inv = recorded.blk_ratio_inv;
    face.variance = recorded.variance;
    face.size_ratio = recorded.size_ratio;
    face.stat_conf = recorded.stat_conf;
    face.aifa_conf = recorded.aifa_conf;
    face.final_weight = recorded.final_weight;
}

} // namespace

void replay_faces(face_v2_handle_t& handle)
{
    const awb_face_exif_t& exif = handle.pd_info.exif;
    if (handle.in_simulation()) {
        handle.dbg_img_valid = false;
        handle.face_num = exif.sim_face_num;
    }
    // sim_face is read up to this count, so it is limited to AWB_FACE_SIM_FACES. Both counts are
    // set together to keep the detections and the faces in step.
    handle.fd_info.face_num = handle.face_num = std::min<uint32_t>(handle.face_num, AWB_FACE_SIM_FACES);
    for (uint32_t i = 0; i < handle.face_num; ++i) {
        const face_fd_face_t& detected = handle.fd_info.face[i] = recorded_detection(exif.sim_face[i]);
        face_v2_face_t& face = handle.face[i];
        face.race_idx = detected.race_idx;
        face.race_conf = face_ratio(detected.race_confidence(), 100);
        take_measurement(face, exif.sim_face[i], handle.config.rotation);
    }
}

face_v2_pd_state_t replay_person(face_v2_handle_t& handle)
{
    const face_v2_sim_person_t& recorded = handle.pd_info.exif.person;
    const int32_t index = recorded.sim_person_idx;
    // An index outside the list gives a state with only the flag, and the kept persons are not
    // changed.
    if (index < 0 || index >= AWB_MAX_PERSONS)
        return {.pd_flag = recorded.sim_pd_flag};

    const awb_face_rect_t area{recorded.left, recorded.top, recorded.right, recorded.bottom};
    // Overwrites the area in that slot; the list's count stays as it was.
    handle.aifa_info.det.person[index].area = area;
    return {.pd_flag = recorded.sim_pd_flag,
            .person_idx = index,
            .person_box = sensor_projection(handle.config).box_of(area),
            .person_size = recorded.sim_person_size};
}

} // namespace awb
