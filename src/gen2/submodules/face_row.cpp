// Face white balance, version 2, as a sub-module, and the two requests of the host that reach it between estimates.
#include <algorithm>
#include <utility>

#include "face/face.h"
#include "gen2/submodules/framework.h"
#include "gen2/submodules/rows.h"
#include "lut/ramp.h"
#include "runtime/light_area.h"

namespace awb {
namespace {

/// Of the face module's ratios.
constexpr int32_t kRatioUnit = 1024;

/// The module reports every call that finds no handle as an error.
bool exists(const awb2_only_part_t& gen2)
{
    // The flag belongs to the framework, which sets it ahead of the construct step and drops it
    // ahead of the destroy step.
    return gen2.modules.constructed[AWB2_SUBM_FACE];
}

awb_result_t construct(awb_inst_t& inst, awb2_only_part_t&)
{
    return face_construct(inst.sensor_index, {FACE_VERSION_V2, inst.log}) == kFaceOk ? AWB_OK
                                                                                     : E_LIBAWB_FUNC_UNAVAILABLE;
}

// Besides the module, this drops what the state block keeps of it. With `face_tuned` reset, a
// module built later is passed over by `awb2_face_take_new_tuning` until its own set-NVRAM step
// has run.
awb_result_t destroy(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    face_destroy(inst.sensor_index);
    gen2.modules.face_result = {};
    gen2.modules.face_tuned = false;
    return AWB_OK;
}

awb_result_t init(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    if (exists(gen2))
        face_ctrl(inst.sensor_index, FACE_CTRL_INIT);
    return AWB_OK;
}

// Passes pointers into `normal2` and the LUT pool, not copies. Both therefore have to stay in
// place while the module reads them, and `awb2_face_release_tuning` has to come before the group
// is replaced. The callers make sure that the module exists and that a group is in force.
void hand_over_tuning(const awb_inst_t& inst, awb2_only_part_t& gen2)
{
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_PARAM,
              input_of(face_v2_param_t{&gen2.normal2->faceawb, &gen2.lut_pool}));
    gen2.modules.face_tuned = true;
}

// Sent with the tuning and again at each run of a constructed module, so the module works with the
// window, parent grid and rotation of the moment. `cct_tbl` is a pointer into the instance's
// tuning, so that table must outlive its use too.
void send_config(const awb_inst_t& inst)
{
    const awb_stat_config_t& stat_config = inst.window.config;
    const awb_pb_config_t grid = inst.window.grid();
    const face_config_t config{
        .win_num_x = stat_config.win_num_x,
        .win_num_y = stat_config.win_num_y,
        .excl_map_w = grid.num_x,
        .excl_map_h = grid.num_y,
        .sensor_w = inst.window.sensor_width,
        .sensor_h = inst.window.sensor_height,
        .stat_tg = {stat_config.origin_x, stat_config.origin_y, stat_config.pitch_x, stat_config.pitch_y},
        .rotation = inst.rotation(),
        .cct_ref = inst.tuning.calibrate.xy[AWB_LAMP_D65].x,
        .cct_tbl = &inst.tuning.cct};
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_CONFIG, input_of(config));
}

awb_result_t set_nvram(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    if (!exists(gen2))
        return AWB_OK;
    hand_over_tuning(inst, gen2);
    send_config(inst);
    return AWB_OK;
}

// Decides whether the module has to build the exclusion map. One enabled predictor with skin
// anywhere among its sources is enough; a predictor whose object part is disabled does not count,
// whatever sources it lists.
bool any_predictor_avoids_skin(const awb_integrator_Param& integrator)
{
    return std::any_of(std::begin(integrator.predictors), std::end(integrator.predictors),
                       [](const awb2_ig_param_t& ig) {
                           return ig.object.enable && std::count(std::begin(ig.object.sources),
                                                                 std::end(ig.object.sources), AWB2_IG_SOURCE_SKIN) > 0;
                       });
}

/// Sends the switches and returns those in force. All are off when the module refuses.
face_enable_state_t update_switches(const awb_inst_t& inst, const awb2_only_part_t& gen2)
{
    // Needed because `awb2_hand_over_aifa_info` comes here between estimates, when there may be
    // neither a module nor a group. The empty state then makes the callers stop.
    if (!exists(gen2) || !gen2.normal2)
        return {};
    const FaceSwitches& debug = gen2.modules.face_switches;
    const face_enable_t switches{.ast_en = gen2.normal2->faceawb.enable,
                                 .ast_force_en = debug.enable,
                                 .ast_force_dis = debug.disable,
                                 .aifa_param_en = gen2.normal2->faceawb.aifa_enable,
                                 .aifa_run_en = gen2.modules.input.aifa_request == EnableRequest::kEnable,
                                 .excl_map_en = any_predictor_avoids_skin(gen2.normal2->integrator),
                                 .aifa_dump_en = debug.dump_enable};
    face_enable_state_t state;
    // The state is asked for only after the switches were accepted. What counts is the module's
    // answer, not the wishes sent: force switches and enables are combined on its side. If either
    // call fails, a fresh empty state is returned, so a half-filled one never gets out.
    const bool answered = face_ctrl(inst.sensor_index, FACE_CTRL_SET_ENABLE, input_of(switches)) == kFaceOk &&
                          face_ctrl(inst.sensor_index, FACE_CTRL_GET_ENABLE, {}, output_of(state)) == kFaceOk;
    return answered ? state : face_enable_state_t{};
}

// Boxes and block statistics go together. Without a block buffer the statistics stay at their
// default; otherwise the span is cut to the windows in use, which must not exceed the size of the
// buffer. Clearing the mark keeps the next run from sending the same boxes again.
void send_face_boxes(const awb_inst_t& inst, awb2_subm_input_t& input)
{
    face_stat_info_t statistics;
    if (inst.working_buf.blocks)
        statistics.blocks = std::span(*inst.working_buf.blocks).first(inst.window.window_count());
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_FD_INFO, input_of(face_fd_info_convert(inst.assist_inputs.fd)));
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_STAT_INFO, input_of(statistics));
    input.fd_is_new = false;
}

// Gathers what the module needs to know about the scene. In an estimate the colour sensor and the
// sun assist have run before this row, so the infrared ratio and the outdoor probability read here
// come from the same pass.
void send_scene(const awb_inst_t& inst, const awb2_only_part_t& gen2)
{
    // Takes a plain integer because one of the ids below is a sum: the start of the first colour
    // sensor's properties plus the offset of the infrared ratio. The value is saturated on its way
    // from the property to `int32_t`.
    const auto whole = [&](int32_t id) {
        return saturate_cast<int32_t>(prop_value_if_valid(gen2.common.props, static_cast<awb2_prop_id_t>(id)));
    };
    const face_prop_info_t scene{.log_en = inst.log.level,
                                 .summary_en = inst.switches.alg_log_level,
                                 .speed_mode = static_cast<int32_t>(inst.frame.speed_mode),
                                 .lv = inst.frame.light_value,
                                 .algo_lv = inst.frame.algo_light_value,
                                 .outdoor_prob = whole(AWB2_PROP_SA_OUTDOOR_PROB),
                                 .ir_ratio = whole(int32_t{AWB2_PROP_CS0} + AWB2_PROP_CS_IR_RATIO),
                                 .hdr_ratio_valid = inst.tuning.misc.divid_hdr,
                                 .hdr_ratio = static_cast<int32_t>(inst.frame.hdr_ratio),
                                 .midtone_valid = inst.tuning.misc.apply_midtone_gain,
                                 .midtone_gain = static_cast<int32_t>(inst.frame.midtone_gain)};
    face_ctrl(inst.sensor_index, FACE_CTRL_SET_PROP_INFO, input_of(scene));
    // When an EXIF simulation is armed, the face values recorded with it are handed over as well,
    // ahead of the calculation in `run`.
    if (gen2.exif_simulation.armed)
        face_ctrl(inst.sensor_index, FACE_CTRL_SET_PD_INFO, input_of(face_pd_info_t{true, gen2.exif_simulation.face}));
}

// The validity mark is set whatever the confidence is, so readers have to weigh the confidence
// themselves. The values form two runs of properties, one from `AWB2_PROP_FACE_CONF` and one from
// `AWB2_PROP_FACE_CCT`; within each, the order of the arguments has to follow the ids.
void publish(awb2_prop_store_t& props, const face_result_t& face)
{
    awb2_prop_set_valid(props, AWB2_PROP_FACE_CONF);
    set_prop_values(props, AWB2_PROP_FACE_CONF, face.final_conf, face.stat_conf, face.stable_conf, face.size_ratio,
                    face.glevel, face.rg_ratio, face.bg_ratio, face.face_xy.x, face.face_xy.y, face.neut_xy.x,
                    face.neut_xy.y, face.gain.r, face.gain.b);
    set_prop_values(props, AWB2_PROP_FACE_CCT, face.cct, face.smooth_face_xy.x, face.smooth_face_xy.y,
                    face.smooth_neut_xy.x, face.smooth_neut_xy.y, face.smooth_gain.r, face.smooth_gain.b,
                    face.smooth_cct, face.smooth_size_conf, face.smooth_backlight_conf, face.pd_conf);
}

void publish_skin_map(const awb_inst_t& inst, const face_result_t& face, awb2_prop_map_t& map)
{
    const GridSize grid(inst.window.grid());
    // The map counts as filled only if the module vouches for it, the grid has cells and the
    // module's map covers them all. This also keeps the division below from meeting an empty grid
    // and the loop from reading past the end of `excl_map`.
    map.filled = face.excl_map_valid != 0 && grid.count() != 0 && face.excl_map.size() >= grid.count();
    if (!map.filled)
        return;
    // Turns a count of excluded windows into a share of the cell. With 10800 windows and 432
    // cells, a cell holds 25 windows, and a count of 20 becomes 0.8. The module's map is read by
    // `packed` and the property map is written by `index`; the two must not be swapped.
    const auto blocks_per_cell = static_cast<float>(div_trunc(inst.window.window_count(), grid.count()));
    for (const GridCell cell : grid)
        map.value[cell.index] = clamp_confidence(static_cast<float>(face.excl_map[cell.packed]) / blocks_per_cell);
}

awb_result_t run(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const uint32_t sensor_index = inst.sensor_index;
    awb2_prop_map_t& skin_map = gen2.common.maps[AWB2_MAP_SKIN];
    // Reset before the first early return, so that a module that is missing or switched off does
    // not leave an earlier run's skin map in use.
    skin_map.filled = false;
    if (!exists(gen2))
        return AWB_OK;
    send_config(inst);
    const face_enable_state_t state = update_switches(inst, gen2);
    // When the module is off, the run ends here, and the stored result and the face properties are
    // left untouched by this step.
    if (!state.ast_on)
        return AWB_OK;
    // While AIFA is on, boxes are not sent and their mark stays set. Boxes that arrived in the
    // meantime are thus still delivered by the first run that finds AIFA off.
    if (!state.aifa_on && gen2.modules.input.fd_is_new)
        send_face_boxes(inst, gen2.modules.input);
    send_scene(inst, gen2);

    // The result is kept in the state block until the next run overwrites it or the module is
    // destroyed. It is fetched after the three calculation steps, since it is their outcome.
    face_result_t& face = gen2.modules.face_result;
    face_ctrl(sensor_index, FACE_CTRL_CALC_STAT);
    face_ctrl(sensor_index, FACE_CTRL_PRED_NEUT);
    face_ctrl(sensor_index, FACE_CTRL_CALC_RESULT);
    face_ctrl(sensor_index, FACE_CTRL_GET_RESULT, {}, output_of(face));
    AWB_LOG_AT(inst.log, inst.switches.auto_test,
               "[CAT][AWB] sensor_index:%d face_sup_code:%d face_count:%d fd_size:%d face_rg:%d face_bg:%d "
               "pred_gain_r:%d pred_gain_b:%d\n",
               sensor_index, face.status, face.face_num, face.size_ratio, face.rg_ratio, face.bg_ratio, face.gain.r,
               face.gain.b);
    publish(gen2.common.props, face);
    publish_skin_map(inst, face, skin_map);
    // The debug block is built while the data of this run is at hand; the backup step later only
    // collects it.
    face_ctrl(sensor_index, FACE_CTRL_BUILD_DBG_BLOCK);
    return AWB_OK;
}

awb_result_t backup_dbg_info(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    // A module that has gone leaves no records behind.
    awb2_dbg_info_desc_t& fields = gen2.debug_fields;
    fields.clear(kDbgFaceSummary);
    // The number of fields to clear is the distance between two field ids, and the end field
    // itself is not cleared. A field added between the two is therefore cleared as well, and
    // reordering the ids changes what is wiped here and in the next line.
    fields.clear(kDbgFaceBoxes, kDbgHdrSummary - kDbgFaceBoxes);
    fields.clear(kDbgFaceResults, kDbgLightArea - kDbgFaceResults);
    fields.clear(kDbgFacePerson);
    if (exists(gen2))
        face_ctrl(inst.sensor_index, FACE_CTRL_BACKUP_DBG_INFO, {}, output_of(fields));
    return AWB_OK;
}

// Restates a result of the module as colours. The face colour comes from the unsmoothed ratios and
// the green level, whereas gain, CCT and neutral point are the smoothed ones.
face_cust_result_t golden_result(const face_result_t& face)
{
    const awb_gain_t& gain = face.smooth_gain;
    // The ratios are relative to green in units of 1/1024: a ratio of 512 at a green level of 100
    // gives 512 * 100 / 1024 = 50. The product is formed in 64 bits so that it cannot overflow
    // before the division.
    const auto level = [&](int32_t ratio) {
        return static_cast<uint32_t>(awb_div_round64(int64_t{ratio} * face.glevel, kRatioUnit));
    };
    // The neutral point is the inverse of the gain relative to green. A red gain of twice the
    // green one gives half of `AWB_GAIN_UNIT`, and equal gains give the whole unit. A zero channel
    // yields 0 instead of a division by zero.
    const auto neutral = [&](uint32_t channel) {
        return channel != 0 ? static_cast<float>(gain.g * AWB_GAIN_UNIT) / static_cast<float>(channel) : 0;
    };
    return {.face_r = level(face.rg_ratio),
            .face_g = face.glevel,
            .face_b = level(face.bg_ratio),
            .neut_x = neutral(gain.r),
            .neut_y = neutral(gain.b),
            .gain = gain,
            .cct = static_cast<uint32_t>(face.smooth_cct),
            .size_ratio = static_cast<float>(face.size_ratio),
            .stat_conf = static_cast<float>(face.stat_conf),
            .stable_conf = static_cast<float>(face.stable_conf)};
}

void log_custom_run(const awb_inst_t& inst, int32_t light, const awb_gain_t& pregain, const face_cust_result_t& golden,
                    const face_cust_result_t& unit)
{
    const awb_gain_t& high = inst.calibration.pregain_h;
    const awb_gain_t& middle = inst.calibration.pregain_m;
    const awb_gain_t& low = inst.calibration.pregain_l;
    AWB_LOG(inst.log,
            "[%d][%s] LightIdx (%d), PregainHigh (%d, %d, %d), PregainMid (%d, %d, %d), PregainLow (%d, %d, %d), "
            "Pregain (%d, %d, %d), Golden {Face RGB (%d, %d, %d), Neut (%f, %f), Gain (%d, %d, %d), CCT (%d), "
            "Conf (%f, %f, %f)}, Unit {Face RGB (%d, %d, %d), Neut (%f, %f), Gain (%d, %d, %d), CCT (%d), "
            "Conf (%f, %f, %f)}\n",
            inst.sensor_index, "awb2_cust_face_awb_run", light, high.r, high.g, high.b, middle.r, middle.g, middle.b,
            low.r, low.g, low.b, pregain.r, pregain.g, pregain.b, golden.face_r, golden.face_g, golden.face_b,
            golden.neut_x, golden.neut_y, golden.gain.r, golden.gain.g, golden.gain.b, golden.cct, golden.size_ratio,
            golden.stat_conf, golden.stable_conf, unit.face_r, unit.face_g, unit.face_b, unit.neut_x, unit.neut_y,
            unit.gain.r, unit.gain.g, unit.gain.b, unit.cct, unit.size_ratio, unit.stat_conf, unit.stable_conf);
}

} // namespace

// There is no grid step, because `send_config` already carries the parent grid at each run.
const awb2_subm_ops_t kFaceRow = {construct, destroy, init, set_nvram, run, backup_dbg_info};

// An empty parameter block replaces the pointers that the module holds. `face_tuned` stays set on
// purpose: it is how `awb2_face_take_new_tuning` knows that this module is owed the new tuning.
void awb2_face_release_tuning(awb_inst_t& inst)
{
    if (exists(*inst.modules.gen2))
        face_ctrl(inst.sensor_index, FACE_CTRL_SET_PARAM, input_of(face_v2_param_t{}));
}

void awb2_face_take_new_tuning(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // The group is tested as well, because a load from NVRAM leaves none behind and there would be
    // nothing to point at.
    if (exists(gen2) && gen2.modules.face_tuned && gen2.normal2)
        hand_over_tuning(inst, gen2);
}

void awb2_hand_over_aifa_info(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // The switches are sent first, so that a request for AIFA made since the last run already
    // counts for this hand-over.
    const face_enable_state_t state = update_switches(inst, gen2);
    // The order of the tests matters: the mark is cleared only once the module and AIFA are both
    // known to be on. In the other cases the segmentation stays marked as new.
    if (!state.ast_on || !state.aifa_on || !std::exchange(inst.assist_inputs.aifa_is_new, false))
        return;
    const face_aifa_info_t info = face_aifa_info_convert(inst.assist_inputs.aifa, inst.host.isp_platform);
    // If the module refuses the segmentation, the face boxes are sent in its place, even if they
    // are not marked as new.
    if (face_ctrl(inst.sensor_index, FACE_CTRL_SET_AIFA_INFO, input_of(info)) != kFaceOk)
        send_face_boxes(inst, gen2.modules.input);
}

// Does a full `run`, including its publishing of properties and the skin map, and then works from
// the result that the module reports. The result is fetched even when the run ended early, since
// `run` gives `AWB_OK` in that case too.
face_cust_result_t awb2_cust_face_awb_run(awb_inst_t& inst)
{
    run(inst, *inst.modules.gen2);
    face_result_t face;
    face_ctrl(inst.sensor_index, FACE_CTRL_GET_RESULT, {}, output_of(face));

    // The light area is found from the smoothed neutral point and capped at `AWB_LIGHT_NONNEU`, so
    // any area with a higher number is treated as that one. `calibration_light` then reduces it to
    // an index into the calibration's pregains.
    const int32_t light =
        std::min<int32_t>(awb_xy_light_area(face.smooth_neut_xy, inst.tuning.awbarea.light), AWB_LIGHT_NONNEU);
    const awb_gain_t pregain = calibration_pregains(inst.calibration)[calibration_light(light)];
    const face_cust_result_t golden = golden_result(face);
    // The module's result is in golden terms; the pregain of the light just found converts it to
    // this unit's own. Both forms go to the log, but only the converted one is returned.
    const face_cust_result_t unit = face_golden_to_unit_convert(golden, pregain);
    log_custom_run(inst, light, pregain, golden, unit);
    return unit;
}

} // namespace awb
