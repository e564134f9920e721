#include "gen1/modules/face_glue.h"

#include <array>

#include "face/convert.h"
#include "face/face.h"
#include "gen1/prediction/preference.h"
#include "gen1/state.h"
#include "instance/instance.h"
#include "runtime/properties.h"

namespace awb {
namespace {

face_enable_state_t switches_in_force(uint32_t sensor_index)
{
    face_enable_state_t state;
    face_ctrl(sensor_index, FACE_CTRL_GET_ENABLE, {}, output_of(state));
    return state;
}

bool awb1_face_get_pref_enable(uint32_t sensor_index)
{
    return switches_in_force(sensor_index).pref_on;
}

void awb1_face_set_aifa_info(const awb_inst_t& inst)
{
    if (inst.modules.gen1->face_enable.aifa_on)
        face_ctrl(inst.sensor_index, FACE_CTRL_SET_AIFA_INFO,
                  input_of(face_aifa_info_convert(inst.assist_inputs.aifa, inst.adaptor.platform)));
}

/// Skin is a poor witness of green and magenta casts, so a tuning can leave those factors out.
ClassShift without_tint(const awb_inst_t& inst, const ClassShift& shift)
{
    AWB_LOG(inst.log, "[%d][%s] Disable GMOffset/PrefGain for face!! Orig GMOfsGain(%d, %d), GMPrefGain(%d, %d)\n",
            inst.sensor_index, "face_awb_apply_prefer_color", shift.perp.r, shift.perp.b, shift.excess.r,
            shift.excess.b);
    return {.along = shift.along, .position = shift.position, .total = multiply_factors(shift.position, shift.along)};
}

ClassShift preference_of(const awb_inst_t& inst, const face_result_t& result)
{
    const ClassShift shift = class_shift_of(inst, result.pred_light, result.neut_rgb);
    const bool shifts = shift.total.r != AWB_GAIN_UNIT || shift.total.b != AWB_GAIN_UNIT;
    return inst.tuning.faceast.gm_offset_disable == 1 && shifts ? without_tint(inst, shift) : shift;
}

} // namespace

void awb1_face_set_config(awb_inst_t& inst)
{
    const awb_stat_config_t& stat_config = inst.window.config;
    const face_config_t config{
        .win_num_x = stat_config.win_num_x,
        .win_num_y = stat_config.win_num_y,
        .sensor_w = inst.window.sensor_width,
        .sensor_h = inst.window.sensor_height,
        .stat_tg = {stat_config.origin_x, stat_config.origin_y, stat_config.pitch_x, stat_config.pitch_y},
        .rotation = stat_config.rotation,
        .cct_ref = inst.tuning.calibrate.xy[AWB_LAMP_D65].x,
        .cct_tbl = &inst.tuning.cct};
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_CONFIG, input_of(config));
}

void awb1_face_set_fd_info(awb_inst_t& inst)
{
    const awb_fd_area_t& fd = inst.assist_inputs.fd;
    const auto too_many = [](uint32_t count) { return count > AWB_MAX_FACES; };
    if (too_many(fd.face_num) ||
        (fd.face_num == 0 && (too_many(fd.gender_num) || too_many(fd.pose_num) || too_many(fd.landmark_num))))
        AWB_LOG_ALWAYS(inst.log, "[%d] Error FD info number (%d, %d, %d, %d)!\n", inst.sensor_index, fd.face_num,
                       fd.gender_num, fd.pose_num, fd.landmark_num);
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_FD_INFO, input_of(face_fd_info_convert(fd)));
}

void awb1_face_set_enable(awb_inst_t& inst)
{
    const Tuning& tuning = inst.tuning;
    const auto property = [&](const char* name) { return property_int(inst.ext.property_get, name); };
    const face_enable_t enable{.ast_en = tuning.faceast.enable,
                               .ast_force_en = property("vendor.debug.faceawb.assist.force_enable"),
                               .ast_force_dis = property("vendor.debug.faceawb.assist.force_disable"),
                               .aifa_param_en = tuning.facecmn.aifa_en,
                               .aifa_run_en = static_cast<int32_t>(inst.assist_inputs.aifa_enable),
                               .aifa_dump_en = property("vendor.debug.faceawb.aifa.dump"),
                               .pref_en = tuning.facepref.enable,
                               .pref_force_en = property("vendor.debug.faceawb.pref.force_enable"),
                               .pref_force_dis = property("vendor.debug.faceawb.pref.force_disable"),
                               .avoid_face_en = tuning.facecmn.avoid_face_en,
                               .avoid_face_force = property("vendor.debug.avoidfacearea.force_enable"),
                               .avoid_face_force_dis = property("vendor.debug.avoidfacearea.force_disable")};
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_ENABLE, input_of(enable));
    inst.modules.gen1->face_enable = switches_in_force(inst.sensor_index);
}

bool awb1_face_get_aifa_enable(uint32_t sensor_index)
{
    return switches_in_force(sensor_index).aifa_on;
}

void awb1_face_hand_over_aifa(awb_inst_t& inst)
{
    awb1_face_set_enable(inst);
    const face_enable_state_t& switches = inst.modules.gen1->face_enable;
    const bool wanted = switches.ast_on || switches.pref_on;
    const awb_aifa_info_t& info = inst.assist_inputs.aifa;
    inst.frame.latest_numbers.req_aifa = wanted ? info.aifa_magic : 0;
    inst.frame.latest_numbers.stt_aifa = wanted ? info.stat_magic : 0;
    if (wanted)
        awb1_face_set_aifa_info(inst);
    inst.assist_inputs.aifa_is_new = wanted;
}

void face_awb_apply_prefer_color(awb_inst_t& inst)
{
    if (!inst.modules.gen1->face_enable.ast_on)
        return;
    FaceEstimate& face = inst.modules.gen1->modules.face;
    face_ctrl(inst.sensor_index, FACE_CTRL_PRED_NEUT);
    face_ctrl(inst.sensor_index, FACE_CTRL_GET_RESULT, {}, output_of(face.result));
    face.shift = preference_of(inst, face.result);
    const awb_gain_t& predicted = face.result.gain;
    face.gain = apply_factor({predicted.r, face.gain.g, predicted.b}, face.shift.total);
    AWB_LOG(inst.log, "[%d][%s] PredictLight(%d) PredictorGain(%d, %d), AlgoPreferGain(%d, %d), FaceGain(%d, %d) \n",
            inst.sensor_index, __func__, face.result.pred_light, predicted.r, predicted.b, face.shift.total.r,
            face.shift.total.b, face.gain.r, face.gain.b);
}

face_p3_result_t awb1_face_calc_p3(const awb_inst_t& inst, int32_t light, awb_xy_t point, awb_xy_t reference,
                                   int32_t probability)
{
    // Without a module to answer, the face gain takes nothing.
    face_p3_result_t result;
    face_ctrl(inst.sensor_index, FACE_CTRL_CALC_P3, input_of(face_p3_query_t{light, probability, point, reference}),
              output_of(result));
    return result;
}

awb_result_t predict_face_pref_process(awb_inst_t& inst)
{
    if (!awb1_face_get_pref_enable(inst.sensor_index))
        return E_LIBAWB_INVALID_PARAM;
    const face_pref_pred_in_t input{inst.gains.target, inst.common.StatCal, inst.light_prob.total,
                                    std::to_array(inst.light_prob.rows.p)};
    awb_gain_t preferred = inst.gains.target;
    const FaceStatus status = face_ctrl(inst.sensor_index, FACE_CTRL_PREF_PRED, input_of(input), output_of(preferred));
    if (status == kFaceOk)
        inst.gains.target = preferred;
    else
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] do FacePref prediction fail (%d)\n", inst.sensor_index, __func__, status);
    return AWB_OK;
}

} // namespace awb
