/*
 * Connects a frame's blocks with the face module, the colour sensor and the sun assist. Each
 * exchange goes through a control call that takes a command with typed input or output. The face
 * mask, the face switches and the colour sensor's gain live in the gen1 part, where later steps
 * pick them up. The sun assist's answer goes straight back to the caller, which weighs the block
 * by it.
 */
#include "gen1/statistics/block_assists.h"

#include <algorithm>
#include <span>

#include "assists/color_sensor/color_sensor.h"
#include "assists/sun/sun_assist.h"
#include "face/face.h"
#include "gen1/modules/face_glue.h"
#include "gen1/prediction/preference.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

// Adds to the mask and clears nothing. If the face module returns no windows, the mask stays as it
// was.
void mask_face_windows(uint32_t sensor_index, const awb_stat_config_t& config, FaceMask& mask)
{
    face_win_block_t faces;
    if (face_ctrl(sensor_index, FACE_CTRL_GET_FACE_WIN, {}, output_of(faces)) != kFaceOk)
        return;
    for (const face_win_t& face : std::span(faces.windows).first(std::min<size_t>(faces.face_num, AWB_MAX_FACES))) {
        // Right and bottom name the last block inside the face, so the + 1 makes them ends. With
        // 120 columns, a face from -3 to 125 is held to 0 and 119 and gives the range 0 to 120.
        // The clamping keeps the mask index within the grid.
        const BlockRegion region{std::max(face.left, 0), std::min(face.right, config.win_num_x - 1) + 1,
                                 std::max(face.top, 0), std::min(face.bottom, config.win_num_y - 1) + 1};
        for_each_block(region, [&](int32_t x, int32_t y) { mask[y * config.win_num_x + x] = 1; });
    }
}

face_prop_info_t face_properties(const awb_inst_t& inst)
{
    const awb_speed_ctrl_t& hosts = inst.host.speed_ctrl;
    // The scene probability is passed on only while the sun assist runs and the tuning enables it.
    // Otherwise the face module gets 0.
    const bool knows_scene = sa_is_enabled(inst.sensor_index) && inst.tuning.aisanvram.enable != 0;
    return {.log_en = inst.log.level == 1,
            .summary_en = inst.switches.alg_log_level,
            .smooth_speed = hosts.enable != 0 ? hosts.speed : inst.tuning.facecmn.speed.dft,
            .speed_mode = static_cast<int32_t>(inst.frame.speed_mode),
            .lv = inst.frame.light_value,
            .algo_lv = inst.frame.algo_light_value,
            .outdoor_prob = knows_scene ? inst.modules.gen1->modules.scene_probability[0] : 0,
            .ir_ratio = saturate_cast<int32_t>(inst.assist_inputs.color_sensors[AWB_CS_FRONT].reading.ir_ratio),
            .strobe_on = inst.frame.strobe_fired == 1};
}

} // namespace

void mask_faces(awb_inst_t& inst)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    // Cleared even when both modes are off, or the faces of an earlier frame would stay masked.
    gen1.face_mask = {};
    if ((gen1.face_enable.avoid_face_mode & AWB_AVOID_FACE_WINDOWS) != 0)
        mask_face_windows(inst.sensor_index, inst.window.config, gen1.face_mask);
    if ((gen1.face_enable.avoid_face_mode & AWB_AVOID_FACE_SKIN) != 0)
        face_ctrl(inst.sensor_index, FACE_CTRL_GET_FACE_MASK, input_of(face_mask_req_t{gen1.face_mask}));
}

// Properties and blocks have to be handed over before the calculation, and the preference is
// applied last because it builds on the measured faces.
void measure_faces(awb_inst_t& inst)
{
    const face_enable_state_t& enable = inst.modules.gen1->face_enable;
    if (!enable.ast_on && !enable.pref_on)
        return;
    const uint32_t sensor_index = inst.sensor_index;
    face_ctrl(sensor_index, FACE_CTRL_SET_PROP_INFO, input_of(face_properties(inst)));
    face_ctrl(sensor_index, FACE_CTRL_SET_STAT_INFO, input_of(face_stat_info_t{*inst.working_buf.blocks}));
    face_ctrl(sensor_index, FACE_CTRL_CALC_STAT);
    face_awb_apply_prefer_color(inst);
}

void cs_apply_prefer_color(awb_inst_t& inst)
{
    const uint32_t sensor_index = inst.sensor_index;
    if (!csast_is_supported(sensor_index))
        return;
    // An unsupported sensor leaves color_sensor_gain untouched. Otherwise the mapping is requested
    // before the result is read.
    csast_result_v1_t result;
    csast_ctrl(sensor_index, CSAST_CTRL_MAP_XRYR);
    csast_ctrl(sensor_index, CSAST_CTRL_GET_RESULT, {}, output_of(result));

    const awb_rb_factor_t preference = class_shift_of(inst, result.light, result.neutral).total;
    // Green goes in at unit gain, so the preference acts on red and blue relative to it.
    const awb_gain_t gain = apply_factor({result.gain.r, AWB_GAIN_UNIT, result.gain.b}, preference);
    inst.modules.gen1->color_sensor_gain = gain;
    AWB_LOG(inst.log, "[%d][%s] PredictLight(%d) PredictorGain(%d, %d), AlgoPreferGain(%d, %d), csGain(%d, %d) \n",
            sensor_index, __func__, result.light, result.gain.r, result.gain.b, preference.r, preference.b, gain.r,
            gain.b);
}

// The record holds position, light and count in 8 bits, so each has to fit in 255.
int32_t show_block_to_sun_assist(uint32_t sensor_index, int32_t x, int32_t y, const awb_pb_stat_t& block)
{
    const sa_block_rec_t record{
        static_cast<uint8_t>(x),           static_cast<uint8_t>(y), static_cast<uint8_t>(block.light),
        static_cast<uint8_t>(block.count), color_of(block),         point_of(block)};
    // Starts at no reduction, so a call that writes nothing leaves the block its full weight.
    int32_t reduction = 0;
    sa_ctrl(sensor_index, SA_CTRL_SET_BLOCK_STAT, input_of(record), output_of(reduction));
    return reduction;
}

} // namespace awb
