#include "gen1/modules/assist_glue.h"

#include "assists/map/map_assist.h"
#include "assists/sun/frame_geometry.h"
#include "assists/sun/sun_assist.h"
#include "core/preset/preset.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

bool moves_blocks(const awb_inst_t& inst)
{
    return moonast_get_type(inst.sensor_index) == MapAssistType::kBlocks;
}

} // namespace

void awb1_pdamp_set_info(awb_inst_t& inst)
{
    ModuleState& modules = inst.modules.gen1->modules;
    // Only the low byte of the level switches the damping's lines on.
    pdamp_set_info(modules.panel,
                   {.log = static_cast<uint8_t>(inst.log.level) == 1, .light_value = inst.frame.light_value});
    // Only the automatic modes run the damping, so nothing else would end it while a preset lasts.
    if (!is_automatic(inst.frame.awb_mode)) {
        modules.panel_output = kNoPanelDamping;
        inst.gains.speed = inst.tuning.convergency.speed;
    }
}

void awb1_pdamp_run(awb_inst_t& inst)
{
    ModuleState& modules = inst.modules.gen1->modules;
    const FrameSums& frame = inst.parent_blocks.frame;
    const PanelInput input{.target = inst.gains.target,
                           .stat_cal = inst.common.StatCal,
                           .frame_sum = frame.color,
                           .frame_xy = frame.xy,
                           .block_count = frame.block_count,
                           .pb_count = inst.window.parent_block_count(),
                           .neutral_pb_count = inst.light_prob.total,
                           .error_count = frame.error_count};
    const pdamp_status_t status =
        pdamp_ctrl(modules.panel, PDAMP_CTRL_RUN, input_of(input), output_of(modules.panel_output));
    if (status == PDAMP_OK) {
        inst.gains.target = modules.panel_output.gain;
        inst.gains.speed = modules.panel_output.converge_speed;
    } else if (status == PDAMP_DISABLED) {
        inst.gains.speed = inst.tuning.convergency.speed;
    }
}

void awb1_pwb_set_input(awb_inst_t& inst)
{
    pwb_set_input(inst.preset);
}

void awb1_sa_set_input(awb_inst_t& inst)
{
    const FrameState& frame = inst.frame;
    sa_input_hook(inst.sensor_index);
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_SPEED_MODE, input_of(uint32_t{frame.speed_mode != AWB_SPEED_MODE_ONE_SHOT}));
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_STAT_FOV, input_of(sa_make_stat_fov(frame)));
}

awb_result_t awb1_sa_calc_scene_prob(awb_inst_t& inst)
{
    SceneProbabilities& probabilities = inst.modules.gen1->modules.scene_probability;
    if (sa_ctrl(inst.sensor_index, SA_CTRL_CALC_SCENE_PROB, {}, output_of(probabilities)) == AssistResult{})
        return AWB_OK;
    probabilities = {};
    return E_LIBAWB_FUNC_UNAVAILABLE;
}

void awbma_run(const awb_inst_t& inst)
{
    moonast_run(inst.sensor_index, inst.frame.speed_mode);
}

void awbma_cal_expo_mask(const awb_inst_t& inst)
{
    const awb_pb_config_t grid = inst.window.grid();
    moonast_cal_expo_mask(inst.sensor_index, inst.working_buf.blocks->data(), grid.num_x * grid.filter_x,
                          grid.num_y * grid.filter_y, inst.window.config.win_num_x);
}

void awbma_reset_conf_map(const awb_inst_t& inst)
{
    moonast_reset_conf_map(inst.sensor_index);
}

int32_t awbma_get_block_gain(const awb_inst_t& inst, int32_t x, int32_t y, awb_pb_stat_t& block)
{
    if (!moves_blocks(inst))
        return 0;
    const int32_t scene_class = sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kStored);
    return moonast_get_block_gain(inst.sensor_index, x, y, block, scene_class);
}

PerLight<int32_t> awbma_get_light_eqv_weight(const awb_inst_t& inst)
{
    return moves_blocks(inst) ? moonast_get_light_eqv_weight(inst.sensor_index) : kFullLightWeights;
}

void awbma_adjust_output_gain(awb_inst_t& inst, awb_gain_t& output, awb_gain_t& full_wb, awb_gain_t& target,
                              awb_gain_t& no_pref)
{
    const MapAssistType type = moonast_get_type(inst.sensor_index);
    if (type == MapAssistType::kBlocks) {
        output = moonast_get_feature_gain(inst.sensor_index, output);
        target = moonast_get_feature_gain(inst.sensor_index, target);
    } else if (type == MapAssistType::kPredict) {
        output = full_wb = target = no_pref = moonast_predict_gain(inst.sensor_index, output);
    }
}

} // namespace awb
