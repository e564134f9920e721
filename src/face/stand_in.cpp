// The face module as it answers while it is switched off.
#include "face/face.h"

namespace awb {

FaceStatus face_construct(uint32_t, const face_construct_cfg_t&)
{
    return kFaceOk;
}

void face_destroy(uint32_t) {}

FaceStatus face_ctrl(uint32_t, FaceControl id, ControlInput in, ControlOutput out)
{
    if (id == FACE_CTRL_GET_ENABLE)
        out.write(face_enable_state_t{});
    else if (id == FACE_CTRL_CALC_P3)
        out.write(face_p3_result_t{});
    else if (id == FACE_CTRL_PREF_PRED)
        out.write(in.as<face_pref_pred_in_t>().awb_gain);
    return kFaceOk;
}

face_fd_info_t face_fd_info_convert(const awb_fd_info_t&)
{
    return {};
}

face_aifa_info_t face_aifa_info_convert(const awb_aifa_info_t&, uint32_t)
{
    return {};
}

face_cust_result_t face_golden_to_unit_convert(const face_cust_result_t& golden, const awb_gain_t&)
{
    return golden;
}

} // namespace awb
