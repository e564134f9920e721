#include "gen1/modules/framework.h"

#include <algorithm>
#include <array>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "assists/sun/frame_geometry.h"
#include "assists/sun/sun_assist.h"
#include "core/life_cycle/initialisation.h"
#include "core/preset/preset.h"
#include "core/stat_convert.h"
#include "face/face.h"
#include "gen1/modules/face_glue.h"
#include "gen1/state.h"

namespace awb {
namespace {

using Step = void (*)(awb_inst_t& inst);

struct awb_subm_ops_t {
    Step constr;
    Step init;
    Step uninit;
    Step param;
    void (*notify)(awb_inst_t& inst, uint32_t event); ///< null for a module that takes no events
    Step destroy;
};

void nothing(awb_inst_t&) {}

ModuleState& state_of(awb_inst_t& inst)
{
    return inst.modules.gen1->modules;
}

void construct_face(awb_inst_t& inst)
{
    const awb_pb_config_t grid = inst.window.grid();
    face_construct(inst.sensor_index,
                   {FACE_VERSION_V1, inst.log, static_cast<uint32_t>(grid.filter_x * grid.filter_y)});
}

template <FaceControl kControl>
void restart_face(awb_inst_t& inst)
{
    face_ctrl(inst.sensor_index, kControl);
    state_of(inst).face = {};
}

void tune_face(awb_inst_t& inst)
{
    const Tuning& tuning = inst.tuning;
    const face_v1_param_t param{tuning.facecmn,
                                tuning.facepref,
                                tuning.faceast,
                                std::to_array(tuning.calibrate.xy),
                                std::to_array(tuning.awbarea.light),
                                {tuning.spatgain.gain[AWB_SPAT_LOW], tuning.spatgain.gain[AWB_SPAT_HIGH]},
                                inst.common.StatCal};
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_PARAM, input_of(param));
}

constexpr awb_subm_ops_t kFace{.constr = construct_face,
                               .init = restart_face<FACE_CTRL_INIT>,
                               .uninit = restart_face<FACE_CTRL_UNINIT>,
                               .param = tune_face,
                               .destroy = [](awb_inst_t& inst) { face_destroy(inst.sensor_index); }};

template <auto kStep>
void restart_sun_assist(awb_inst_t& inst)
{
    kStep(inst.sensor_index);
    state_of(inst).scene_probability = {};
}

constexpr awb_subm_ops_t kSunAssist{
    .constr =
        [](awb_inst_t& inst) {
            sa_construct(inst.sensor_index, {inst.log, static_cast<uint8_t>(inst.switches.trace)});
        },
    .init = restart_sun_assist<sa_init>,
    .uninit = restart_sun_assist<sa_uninit>,
    .param = [](awb_inst_t& inst) { sa_set_nvram(inst.sensor_index, &inst.tuning.aisanvram); },
    .notify = [](awb_inst_t& inst, uint32_t event) { sa_notify(inst.sensor_index, event); },
    .destroy = [](awb_inst_t& inst) { sa_destroy(inst.sensor_index); }};

void tune_map_assist(awb_inst_t& inst)
{
    const moonast_calib_t calibration{inst.tuning.chip, inst.calibration.pregain_h, inst.rotation(),
                                      inst.tuning.awbarea, inst.modules.gen1->light_weights};
    moonast_set_nvram(inst.sensor_index, calibration, &inst.tuning.aimanvram);
}

void destroy_map_assist(awb_inst_t& inst)
{
    moonast_destroy(inst.sensor_index);
    inst.assist_inputs.map = {};
}

constexpr awb_subm_ops_t kMapAssist{.constr =
                                        [](awb_inst_t& inst) {
                                            moonast_construct(inst.sensor_index, {inst.log, inst.ext.property_get});
                                        },
                                    .init = [](awb_inst_t& inst) { moonast_init(inst.sensor_index); },
                                    .uninit = nothing,
                                    .param = tune_map_assist,
                                    .notify = [](awb_inst_t&, uint32_t) {},
                                    .destroy = destroy_map_assist};

void tune_panel_damping(awb_inst_t& inst)
{
    const Tuning& tuning = inst.tuning;
    pdamp_set_param(state_of(inst).panel,
                    {tuning.paneldamping, tuning.calibrate.xy[AWB_LAMP_D65], tuning.convergency.speed});
}

void init_panel_damping(awb_inst_t& inst)
{
    pdamp_init(inst.sensor_index, state_of(inst).panel);
    state_of(inst).panel_output = kNoPanelDamping;
}

constexpr awb_subm_ops_t kPanelDamping{
    .constr = [](awb_inst_t& inst) { pdamp_construct(state_of(inst).panel, inst.log); },
    .init = init_panel_damping,
    .uninit = [](awb_inst_t& inst) { pdamp_uninit(state_of(inst).panel); },
    .param = tune_panel_damping,
    .notify = [](awb_inst_t& inst, uint32_t event) { pdamp_notify(state_of(inst).panel, event); },
    .destroy = nothing};

void init_presets(awb_inst_t& inst)
{
    if (!is_automatic(inst.host.awb_mode))
        pwb_init(inst.sensor_index, inst.preset);
}

constexpr awb_subm_ops_t kPresets{
    .constr = [](awb_inst_t& inst) { pwb_construct(inst.preset, inst.log); },
    .init = init_presets,
    .uninit = [](awb_inst_t& inst) { pwb_uninit(inst.preset); },
    .param = [](awb_inst_t& inst) { pwb_set_nvram(inst.preset, inst.tuning.mwb.half_range); },
    .notify = [](awb_inst_t& inst, uint32_t event) { pwb_notify(inst.preset, event); },
    .destroy = nothing};

void construct_color_sensor(awb_inst_t& inst)
{
    inst.modules.gen1->color_sensor_gain = {};
    csast_construct(inst.sensor_index, {ColorSensorForm::kFirstGeneration, inst.log, inst.ext.property_get});
}

void tune_color_sensor(awb_inst_t& inst)
{
    const csast_calib_t calibration{inst.rotation(), inst.tuning.awbarea};
    if (const auto& tuning = inst.tuning.colorsensor) {
        AWB_LOG(inst.log, "[AWBCS] dbver=>  enable:%d \n", tuning->basic.enable);
        csast_set_nvram(inst.sensor_index, *tuning, calibration);
        return;
    }
    const awb_nvram_color_sensor_t& block = inst.tuning_source.color_sensor_nvram;
    AWB_LOG(inst.log, "[AWBCS] enable: %d revision:%d \n", block.tuning.enable, block.revision);
    AWB_LOG(inst.log, "[AWBCS] enable: %d revision:%d size:%d\n", block.tuning.enable, block.revision,
            int{sizeof block});
    csast_set_nvram(inst.sensor_index, block, calibration);
}

constexpr awb_subm_ops_t kColorSensor{
    .constr = construct_color_sensor,
    .init = [](awb_inst_t& inst) { csast_init(inst.sensor_index); },
    .uninit = nothing,
    .param = tune_color_sensor,
    .notify = [](awb_inst_t& inst, uint32_t event) { csast_notify(inst.sensor_index, event); },
    .destroy = [](awb_inst_t& inst) { csast_destroy(inst.sensor_index); }};

constexpr std::array kModules{kFace, kSunAssist, kMapAssist, kPanelDamping, kPresets, kColorSensor};

/// None until they have been constructed.
std::span<const awb_subm_ops_t> modules_of(awb_inst_t& inst)
{
    return std::span(kModules).first(state_of(inst).constructed ? kModules.size() : 0);
}

void visit(awb_inst_t& inst, Step awb_subm_ops_t::*step)
{
    for (const awb_subm_ops_t& module : modules_of(inst))
        (module.*step)(inst);
}

} // namespace

void awb_subm_constr(awb_inst_t& inst)
{
    state_of(inst).constructed = true;
    visit(inst, &awb_subm_ops_t::constr);
    describe_to_adaptor(inst);
}

void awb_subm_init(awb_inst_t& inst)
{
    visit(inst, &awb_subm_ops_t::init);
    hw_adapt_init(inst.sensor_index, inst.adaptor);
}

void awb_subm_uninit(awb_inst_t& inst)
{
    visit(inst, &awb_subm_ops_t::uninit);
}

void awb_subm_param(awb_inst_t& inst)
{
    visit(inst, &awb_subm_ops_t::param);
    hw_adapt_set_data(inst.adaptor, adaptor_calibration(inst));
}

void awb_subm_notify(awb_inst_t& inst, awb_subm_event_t event)
{
    int row = 0;
    for (const awb_subm_ops_t& module : modules_of(inst)) {
        if (module.notify)
            module.notify(inst, event);
        else
            AWB_LOG(inst.log, "[%d] Invalid sub-module function call - notify (%d) Evt:%d", inst.sensor_index, row,
                    event);
        ++row;
    }
    hw_adapt_notify(inst.adaptor, event);
}

void awb_subm_destroy(awb_inst_t& inst)
{
    visit(inst, &awb_subm_ops_t::destroy);
    state_of(inst).constructed = false;
}

void awb1_subm_set_config(awb_inst_t& inst)
{
    const awb_pb_config_t grid = inst.window.grid();
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_BLOCK_GRID, input_of(sa_make_block_grid(grid)));
    moonast_set_pb_config(inst.sensor_index, grid.num_x, grid.num_y);
    awb1_face_set_config(inst);
}

} // namespace awb
