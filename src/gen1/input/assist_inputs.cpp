#include "gen1/input/assist_inputs.h"

#include <utility>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "assists/sun/sun_assist.h"
#include "face/face.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/modules/face_glue.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {

void awbsa_set_info(awb_inst_t& inst, const Logger& log)
{
    const uint32_t sensor_index = inst.sensor_index;
    awb_sa_info_t& info = inst.assist_inputs.sun;
    const SunAssistState state = sa_get_state(sensor_index);
    SunFovState fov;
    sa_ctrl(sensor_index, SA_CTRL_GET_FOV_STATE, {}, output_of(fov));
    AWB_LOG(log, "[%d][%s] AISA-Info bUpdate:%d Enable:%d CurrEnable:%d FovUpdate:%d\n", sensor_index, "awb",
            info.is_new, state.current_enable, state.previous_enable, fov.changed);

    if (!state.current_enable && (state.previous_enable || state.fading)) {
        inst.frame.latest_numbers.req_aisa = 0;
        sa_ctrl(sensor_index, SA_CTRL_SET_MAP, input_of(sa_map_input_t{.light_value = info.light_value}));
    } else if (state.current_enable && info.is_new == 1) {
        inst.frame.latest_numbers.req_aisa = info.magic_number;
        sa_ctrl(sensor_index, SA_CTRL_SET_MAP, input_of(sa_make_map_input(info, fov)));
        info.is_new = 0;
    }
}

void awbma_set_info(awb_inst_t& inst)
{
    if (!moonast_is_enabled(inst.sensor_index))
        return;
    if (const std::optional<uint32_t> request = take_new_map(inst.sensor_index, inst.assist_inputs.map)) {
        inst.frame.latest_numbers.req_aima = *request;
        awbma_run(inst);
    }
}

void set_color_sensor_info(awb_inst_t& inst)
{
    // An inverse reading waits for a front one, so that the two are rated as a pair.
    if (!inst.assist_inputs.color_sensors[AWB_CS_FRONT].is_new)
        return;
    for (AssistInputs::ColorSensor& input : inst.assist_inputs.color_sensors) {
        if (!std::exchange(input.is_new, false))
            continue;
        awb_cs_info_t reading = input.reading;
        reading.duv = 0;
        csast_ctrl(inst.sensor_index, CSAST_CTRL_SET_INFO, input_of(reading));
    }
    csast_ctrl(inst.sensor_index, CSAST_CTRL_CALC_CONF);
}

void set_face_info(awb_inst_t& inst)
{
    awb1_face_set_enable(inst);
    awb1_face_set_fd_info(inst);

    AssistInputs& inputs = inst.assist_inputs;
    const face_enable_state_t& enable = inst.modules.gen1->face_enable;
    AWB_LOG(inst.log, "[%d][%s] AIFA-Info bUpdate:%d AstEn:%d PrefEn:%d\n", inst.sensor_index, "awb",
            inputs.aifa_is_new, enable.ast_on, enable.pref_on);
    const bool takes_areas = inputs.aifa_is_new && (enable.ast_on || enable.pref_on);
    InputNumbers& numbers = inst.frame.latest_numbers;
    numbers.req_fd = inputs.fd.frame_word;
    numbers.req_aifa = takes_areas ? inputs.aifa.aifa_magic : 0;
    numbers.stt_aifa = takes_areas ? inputs.aifa.stat_magic : 0;
    if (takes_areas) {
        face_ctrl(inst.sensor_index, FACE_CTRL_RECHECK_AIFA);
        inputs.aifa_is_new = false;
    }
}

void log_input_numbers(const awb_inst_t& inst)
{
    const InputNumbers& numbers = inst.frame.latest_numbers;
    AWB_LOG(inst.log,
            "[%d][SET_INFO] Input buffer - ReqNum(Main:%d, AISA:%d, AIMA:%d, AIFA:%d, FD:%d), SttNum(Main:%d, AIFA:%d, "
            "FDMap:%d) \n",
            inst.sensor_index, numbers.req_main, numbers.req_aisa, numbers.req_aima, numbers.req_aifa, numbers.req_fd,
            numbers.stt_main, numbers.stt_aifa, numbers.stt_fdmap);
}

} // namespace awb
