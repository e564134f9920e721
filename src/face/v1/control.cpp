/*
 * Routes control requests for a version 1 handle through one table to the function that serves
 * each, and holds the handlers that mainly set, reset or report state. The handle is the shared
 * memory between calls: settings, grid, frame properties and the view of the statistics are stored
 * by one control for later ones to read. Parameters belong before the enable switches, because the
 * switches are combined with the tuned aifa_en from the settings. A simulated value likewise
 * belongs before the frame properties that pick it up.
 */
#include "face/v1/control.h"

#include "face/grid.h"
#include "face/v1/assist/assist.h"
#include "face/v1/handle.h"
#include "face/v1/outputs.h"
#include "face/v1/preference/preference.h"
#include "face/v1/stats/statistics.h"

namespace awb {
namespace {

// Logged by the handlers that name the entry point instead of themselves, where __func__ would
// print the helper's name.
constexpr char kEntry[] = "face_ctrl";

// Puts the per-sensor state back to its start. It assigns nothing itself to the settings, the
// config or the frame information, which have their own controls.
void face_awb_v1_init(face_v1_handle_t& handle)
{
    handle.avoid_face_mode = 0;
    handle.windows = {};
    handle.stats.clear();
    fast_reset_buf_queue(handle);
    handle.ast.face_gain = handle.ast.tempo.gain = kUnityGain;
    handle.pref = FacePreferenceState::with_unity_gains();

    // The address has to be logged before the assignment below, which drops the map and its
    // pointer.
    if (const auto& cells = handle.aifa.map.cells; !cells.empty())
        AWB_LOG(handle.log, "[%d][%s] Free AIFA buffer = 0x%X\n", handle.sensor_idx, __func__,
                low_address(cells.data()));
    handle.aifa = {};
    AWB_LOG(handle.log, "[%d][%s] AIFA buffer address(%p), face_v2_remap(%d), face_v6_remap(%d)\n", handle.sensor_idx,
            __func__, handle.aifa.map.cells.data(), kV4LabelClasses[7], kV6LabelClasses[7]);
}

// Takes the caller's name because __func__ would give this helper's own. A second call on an empty
// map logs nothing and just assigns an empty map again.
void free_skin_map(face_v1_handle_t& handle, const char* caller)
{
    if (!handle.aifa.map.cells.empty())
        AWB_LOG(handle.log, "[%d][%s] Free AIFA buffer\n", handle.sensor_idx, caller);
    handle.aifa.map = {};
}

void face_awb_v1_uninit(face_v1_handle_t& handle)
{
    // Runs before the full reset, since the release is logged only while the map still has cells.
    free_skin_map(handle, __func__);
    handle.aifa = {};
}

// Drops the segmentation map and the statistics view, but leaves the switches in aifa (active,
// status) alone, so a later map can be taken without enabling again.
void free_working_buffer(face_v1_handle_t& handle)
{
    // A reference, not a copy, so the second log line shows the map as it is after the release.
    const SkinMap& map = handle.aifa.map;
    AWB_LOG(handle.log, "[%d][%s] CtrlID (%d) - Before free AIFA buffer: %p, size: %d, is_valid: %d\n",
            handle.sensor_idx, kEntry, FACE_CTRL_FREE_WORKING_BUF, map.cells.data(), map.bytes(), handle.aifa.valid);
    free_skin_map(handle, kEntry);
    // Tests the flag from before the call, so it has to come ahead of the line that clears it.
    if (handle.aifa.valid) {
        AWB_LOG(handle.log, "[%d][%s] CtrlID (%d) - After free AIFA buffer: %p, size: %d\n", handle.sensor_idx, kEntry,
                FACE_CTRL_FREE_WORKING_BUF, map.cells.data(), map.bytes());
    }
    handle.aifa.valid = false;
    // The handle holds a span here, so this forgets the blocks without freeing them; they belong
    // to whoever supplied them.
    handle.stat_buf = {};
}

void face_awb_v1_set_param(face_v1_handle_t& handle, const face_v1_param_t& param)
{
    handle.settings = face_settings_from(param, handle);
    // These three replace what face_awb_v1_set_enable worked out, force flags included, until it
    // is called again. aifa.active is not recomputed here.
    handle.ast.enable = param.ast.enable != 0;
    handle.pref.enable = param.pref.enable != 0;
    handle.avoid_face_mode = param.common.avoid_face_en;
}

void set_config(face_v1_handle_t& handle, const face_config_t& given)
{
    // The grid is made usable before the comparison, so windows are judged against the grid that
    // will really be stored.
    const face_config_t config = with_usable_grid(given);
    // The windows of another grid would reach outside this one's statistics.
    if (config.win_num_x != handle.config.win_num_x || config.win_num_y != handle.config.win_num_y)
        clear_face_windows(handle);
    handle.config = config;
    // Logs the values as given, which can differ from the stored ones after with_usable_grid.
    AWB_LOG(handle.log,
            "[%d][%s] Set config win num (%d, %d), angle (%d, %d), sensor size (%d, %d), stat offset (%d, %d), "
            "stat pitch (%d, %d)\n",
            handle.sensor_idx, kEntry, given.win_num_x, given.win_num_y, given.rotation.sin, given.rotation.cos,
            given.sensor_w, given.sensor_h, given.stat_tg.off_x, given.stat_tg.off_y, given.stat_tg.pitch_x,
            given.stat_tg.pitch_y);
}

// Disabling wins over forcing, and forcing over the ordinary switch. With force 2 and en 1 the
// mode is 2; with force 0 it is 1; with any positive force_dis it is 0.
int32_t avoid_face_mode(const face_enable_t& enable)
{
    if (enable.avoid_face_force_dis > 0)
        return 0;
    return enable.avoid_face_force > 0 ? enable.avoid_face_force : enable.avoid_face_en;
}

void face_awb_v1_set_enable(face_v1_handle_t& handle, const face_enable_t& enable)
{
    const int32_t aifa_tuned = handle.settings.common.aifa_en;
    AWB_LOG(handle.log,
            "[%d][%s] ast_enable(%d,%d,%d), pref_enable(%d,%d,%d), avoid_face(%d), aifa_enable(%d,%d), "
            "dump_enable(%d)\n",
            handle.sensor_idx, __func__, enable.ast_en, enable.ast_force_en, enable.ast_force_dis, enable.pref_en,
            enable.pref_force_en, enable.pref_force_dis, enable.avoid_face_en, aifa_tuned, enable.aifa_run_en,
            enable.aifa_dump_en);
    // A force-disable beats both other flags: (0,1,0) gives on, (1,1,1) gives off.
    handle.ast.enable = (enable.ast_en != 0 || enable.ast_force_en != 0) && enable.ast_force_dis == 0;
    handle.pref.enable = (enable.pref_en != 0 || enable.pref_force_en != 0) && enable.pref_force_dis == 0;
    handle.avoid_face_mode = avoid_face_mode(enable);

    FaceAifaState& aifa = handle.aifa;
    // Segmentation needs the request, the tuning and at least one user of the map, so it must be
    // computed after the two enables above.
    aifa.active = enable.aifa_run_en != 0 && aifa_tuned != 0 && (handle.ast.enable || handle.pref.enable);
    aifa.status = aifa.active ? AifaStatus::kInUse : AifaStatus::kSwitchedOff;
    // No further map will come to replace the last, whose colours would stay for ever.
    if (!aifa.active)
        aifa.valid = false;
    switch_aifa_dump(handle, enable.aifa_dump_en != 0);
}

// Reports the switches in effect, with force flags already resolved, not the ones requested.
void get_enable(const face_v1_handle_t& handle, face_enable_state_t& state)
{
    state = {.ast_on = handle.ast.enable,
             .aifa_on = handle.aifa.active,
             .pref_on = handle.pref.enable,
             .avoid_face_mode = handle.avoid_face_mode};
}

// Adds a log line on failure and passes the status on unchanged, so the caller still learns of a
// refused input.
FaceStatus set_aifa_info(face_v1_handle_t& handle, const face_aifa_info_t& input)
{
    const FaceStatus status = face_awb_v1_set_aifa_info(handle, input);
    if (status != kFaceOk)
        AWB_LOG(handle.log, "[%d][%s] Set AIFA fail, error (%d)\n", handle.sensor_idx, kEntry, status);
    return status;
}

void set_stat_info(face_v1_handle_t& handle, const face_stat_info_t& info)
{
    // Keeps a view of the blocks, so they must stay alive until another call replaces it or the
    // working buffer is freed.
    handle.stat_buf = info.blocks;
}

void set_prop_info(face_v1_handle_t& handle, const face_prop_info_t& info)
{
    handle.log.level = info.log_en;
    // Replaces the whole frame record, so no field survives from the previous frame. speed_mode
    // counts as set for any nonzero value, but summary_en only for exactly 1.
    handle.frame = {.temporal = info.speed_mode != 0,
                    .strobe_on = info.strobe_on,
                    .summary_en = info.summary_en == 1,
                    .lv = info.lv,
                    .algo_lv = info.algo_lv,
                    .outdoor_prob = awb_get_is_sim() != 0 ? handle.sim_value : info.outdoor_prob,
                    .ir_ratio = info.ir_ratio};
}

void set_sim_info(face_v1_handle_t& handle, const face_sim_info_t& info)
{
    handle.sim_value = info.sim_value;
}

// Each row ties a control id to its handler, then the input type, then the output type. An input
// of void marks a control that only hands something back; a row with neither takes the handle
// alone. A new control needs its row here to be reached.
constexpr FaceControlRow<face_v1_handle_t> kControls[] = {
    FaceServedBy<face_awb_v1_init>{FACE_CTRL_INIT},
    FaceServedBy<face_awb_v1_uninit>{FACE_CTRL_UNINIT},
    FaceServedBy<face_awb_v1_set_param, face_v1_param_t>{FACE_CTRL_SET_PARAM},
    FaceServedBy<set_config, face_config_t>{FACE_CTRL_SET_CONFIG},
    FaceServedBy<face_awb_v1_set_enable, face_enable_t>{FACE_CTRL_SET_ENABLE},
    FaceServedBy<get_enable, void, face_enable_state_t>{FACE_CTRL_GET_ENABLE},
    FaceServedBy<face_awb_v1_set_fd_info, face_fd_info_t>{FACE_CTRL_SET_FD_INFO},
    FaceServedBy<set_aifa_info, face_aifa_info_t>{FACE_CTRL_SET_AIFA_INFO},
    FaceServedBy<set_stat_info, face_stat_info_t>{FACE_CTRL_SET_STAT_INFO},
    FaceServedBy<set_prop_info, face_prop_info_t>{FACE_CTRL_SET_PROP_INFO},
    FaceServedBy<set_sim_info, face_sim_info_t>{FACE_CTRL_SET_SIM_INFO},
    FaceServedBy<face_awb_v1_calc_stat>{FACE_CTRL_CALC_STAT},
    FaceServedBy<faceast_run>{FACE_CTRL_PRED_NEUT},
    FaceServedBy<face_awb_v1_get_result, void, face_result_t>{FACE_CTRL_GET_RESULT},
    FaceServedBy<free_working_buffer>{FACE_CTRL_FREE_WORKING_BUF},
    FaceServedBy<face_awb_v1_backup_dbg_info, void, awb1_dbg_face_t>{FACE_CTRL_BACKUP_DBG_INFO},
    FaceServedBy<face_awb_v1_get_dbg_img_info, void, face_v1_dbg_img_t>{FACE_CTRL_GET_DBG_IMG_INFO},
    FaceServedBy<face_awb_v1_get_face_win, void, face_win_block_t>{FACE_CTRL_GET_FACE_WIN},
    FaceServedBy<faceast_calc_p3, face_p3_query_t, face_p3_result_t>{FACE_CTRL_CALC_P3},
    FaceServedBy<face_awb_v1_pref_pred_proc, face_pref_pred_in_t, awb_gain_t>{FACE_CTRL_PREF_PRED},
    FaceServedBy<face_awb_v1_get_face_mask, face_mask_req_t>{FACE_CTRL_GET_FACE_MASK},
    FaceServedBy<face_awb_v1_recheck_aifa>{FACE_CTRL_RECHECK_AIFA},
};

} // namespace

FaceStatus face_awb_v1_ctrl(face_v1_handle_t& handle, FaceControl id, ControlInput in, ControlOutput out)
{
    return serve_face_control(kControls, handle, id, in, out);
}

} // namespace awb
