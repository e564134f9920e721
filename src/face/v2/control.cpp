/*
 * Receives the control ids of version 2 and turns each into a call on one face_v2_handle_t, which
 * holds the state that the handlers share. The setters store tuning, grid, frame properties and
 * simulation records in that handle, and the estimation steps read them from there. Per-frame
 * light levels are derived here from the tuning and the frame's HDR ratio and midtone gain, so
 * they must be set again after either changes. The table near the end ties ids to handlers, and
 * face_awb_v2_ctrl hands it to the dispatcher.
 */
#include "face/v2/control.h"

#include "face/grid.h"
#include "face/v2/estimate/faces.h"
#include "face/v2/estimate/groups.h"
#include "face/v2/estimate/result.h"
#include "face/v2/handle.h"
#include "face/v2/input/aifa_input.h"
#include "face/v2/input/detector_input.h"
#include "face/v2/input/switches.h"
#include "face/v2/report/outputs.h"
#include "lut/debug_block.h"
#include "lut/lut_pool.h"

namespace awb {
namespace {

void face_awb_v2_init(face_v2_handle_t& handle)
{
    // Nothing but the segmentation record is reset; tuning, grid, faces and groups stay as they
    // are.
    handle.aifa_info = {};
    AWB_LOG(handle.log, "[%d][%s] Face AWB initial done\n", handle.sensor_idx, __func__);
}

void face_awb_v2_uninit(face_v2_handle_t& handle)
{
    AWB_LOG(handle.log, "[%d][%s] Face AWB uninitial done\n", handle.sensor_idx, __func__);
}

/// Beyond a table's keys, the neutral's X then moves with the face's X and its Y with the face's Y.
void extend_luts(awb2_lut_pool_t& pool, std::span<const awb_face_lut_pair_t> pairs)
{
    for (const awb_face_lut_pair_t& pair : pairs) {
        awb2_lut_set_eval(pool, pair.first, awb2_lut_eval3d_mode_a);
        awb2_lut_set_eval(pool, pair.second, awb2_lut_eval3d_mode_b);
    }
}

/// A reload rebuilds the pool, and every evaluator with it, so its owner hands the tuning over again after each.
void extend_face_luts(const face_v2_handle_t& handle)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    // Reads the pool and the tuning from the handle, so both must be stored there first. In any
    // other output mode the tables keep the evaluation that they have.
    if (!handle.param.lut_pool || tuning.lut_out_mode != AWB_FACE_LUT_XY)
        return;
    extend_luts(*handle.param.lut_pool, tuning.lut_id_s0);
    extend_luts(*handle.param.lut_pool, tuning.lut_id_s1);
}

/// Without both records the module stays off, and it never goes on reading records that their owner has let go.
FaceStatus face_awb_v2_set_param(face_v2_handle_t& handle, const face_v2_param_t& param)
{
    if (!param.tuning || !param.lut_pool) {
        // One missing record drops the other too, so the handle holds either both pointers or
        // neither.
        handle.param = {};
        handle.face_en = handle.aifa_en = false;
        return kFaceBadRecord;
    }
    const awb_faceawb_Param& tuning = *param.tuning;
    AWB_LOG(handle.log,
            "[%d][%s] Face AWB enable (%d), AIFA enable (%d), nr enable (%d, %d), ref type (%d), ast type (%d)\n",
            handle.sensor_idx, __func__, tuning.enable, tuning.aifa_enable, tuning.luma_rej_en, tuning.chroma_rej_en,
            tuning.ref_type, tuning.ast_type);
    // Has to come before extend_face_luts, which looks at the handle and not at `param`.
    handle.param = param;
    // No frame's ratios are used yet, so the levels start from a default scale.
    // face_awb_v2_set_prop_info computes them again with the frame's values.
    handle.levels = scale_levels(tuning, {});
    extend_face_luts(handle);
    return kFaceOk;
}

/// The buffers come back in the new size when they are next needed.
void forget_grid(face_v2_handle_t& handle)
{
    // Faces, labels and statistics all refer to blocks of the old grid and would point at the
    // wrong places on a new one. The measuring code tests for emptied buffers before it reads
    // them.
    handle.face_num = 0;
    handle.face = {};
    handle.aifa_info.labels.clear();
    handle.stat_buf.clear();
    handle.aifa_buf.clear();
    handle.dbg_img.clear();
    handle.dbg_img_valid = false;
}

void face_awb_v2_set_config(face_v2_handle_t& handle, const face_config_t& given)
{
    AWB_LOG(handle.log,
            "[%d][face_awb_v2_set_config] Sensor size (%d, %d), window number xy (%d, %d), stat window number (%d), "
            "stat tg offset (%d, %d), stat tg stride (%d, %d)\n",
            handle.sensor_idx, given.sensor_w, given.sensor_h, given.win_num_x, given.win_num_y, given.win_count(),
            given.stat_tg.off_x, given.stat_tg.off_y, given.stat_tg.pitch_x, given.stat_tg.pitch_y);
    // The log above shows the grid as given; the comparisons and the stored configuration use the
    // usable one. Both comparisons need the old handle.config, so it is replaced after them.
    const face_config_t config = with_usable_grid(given);
    // Sending the same grid again keeps faces and buffers; going from 64 x 48 to 32 x 48 windows
    // drops them.
    if (config.win_num_x != handle.config.win_num_x || config.win_num_y != handle.config.win_num_y)
        forget_grid(handle);
    // The exclusion map has a size of its own, so it is compared apart from the window grid.
    if (config.excl_map_w != handle.config.excl_map_w || config.excl_map_h != handle.config.excl_map_h) {
        handle.excl_map.clear();
        handle.excl_map_valid = false;
    }
    handle.config = config;
    handle.stat_tg = config.stat_tg;
}

void get_enable(const face_v2_handle_t& handle, face_enable_state_t& state)
{
    // These are the handle's current flags. They can differ from what was last requested, since
    // face_awb_v2_set_param clears both when a record is missing.
    state.ast_on = handle.face_en;
    state.aifa_on = handle.aifa_en;
}

// The tuning chooses which frame property becomes the assist value; a type other than these two
// gives 0.
int32_t neutral_assist_value(const awb_faceawb_Param& tuning, const face_prop_info_t& info)
{
    switch (tuning.ast_type) {
    case AWB_FACE_AST_OUTDOOR_PROB:
        return info.outdoor_prob;
    case AWB_FACE_AST_IR_RATIO:
        return info.ir_ratio;
    default:
        return 0;
    }
}

/// Segmented faces are measured on the statistics that came with their map, which may be of an earlier exposure.
LevelScale scale_of_statistics(const face_v2_handle_t& handle, const face_prop_info_t& info)
{
    // The map's value wins if segmentation is on and the value is positive. With a frame ratio of
    // 1500, a map ratio of 2000 gives 2000 and a map ratio of 0 gives 1500.
    const auto of_map_or_frame = [&](int32_t of_map, int32_t of_frame) {
        return handle.aifa_en && of_map > 0 ? of_map : of_frame;
    };
    LevelScale scale;
    // The frame's valid flag also governs the map's value: without it the scale keeps its default,
    // whatever the map carries.
    if (info.hdr_ratio_valid > 0)
        scale.hdr_ratio = of_map_or_frame(handle.aifa_info.hdr_ratio, info.hdr_ratio);
    if (info.midtone_valid > 0)
        scale.midtone_gain = of_map_or_frame(handle.aifa_info.midtone_gain, info.midtone_gain);
    return scale;
}

void face_awb_v2_set_prop_info(face_v2_handle_t& handle, const face_prop_info_t& info)
{
    AWB_LOG(handle.log, "[%d][%s] Smooth speed (%d), speed mode (%d), LV (%d), outdoor prob (%d), IR ratio (%d)\n",
            handle.sensor_idx, __func__, info.smooth_speed, info.speed_mode, info.lv, info.outdoor_prob, info.ir_ratio);
    handle.prop_info = info;
    // Turns on the smoothing of groups over time. At 0 the groups jump straight to their new
    // values.
    handle.speed_flag = info.speed_mode != 0;
    handle.nav_value = neutral_assist_value(handle.tuning(), info);
    // Works with the map record and the segmentation switch that the handle holds at this moment.
    const LevelScale scale = scale_of_statistics(handle, info);
    // The tuning may have been reloaded since the last frame.
    handle.levels = scale_levels(handle.tuning(), scale);
    AWB_LOG(handle.log, "[%d][%s] Speed mode (%d), neutral assist value (%d), hdr ratio (%d), midtone gain (%d)\n",
            handle.sensor_idx, __func__, handle.speed_flag, handle.nav_value, scale.hdr_ratio, scale.midtone_gain);
}

void set_sim_info(face_v2_handle_t& handle, const face_sim_info_t& info)
{
    handle.sim_info = info;
}

void set_pd_info(face_v2_handle_t& handle, const face_pd_info_t& info)
{
    // If sim_valid is set in this copy, face_awb_v2_calc_stat replays faces and does not measure
    // them.
    handle.pd_info = info;
}

// A row names the handler, then the type of its input record, then that of its output record; void
// fills the input's place for a handler that only writes. Within a frame, CALC_STAT has to precede
// PRED_NEUT, which needs the face weights and the previous groups that it leaves behind.
constexpr FaceControlRow<face_v2_handle_t> kControls[] = {
    FaceServedBy<face_awb_v2_init>{FACE_CTRL_INIT},
    FaceServedBy<face_awb_v2_uninit>{FACE_CTRL_UNINIT},
    FaceServedBy<face_awb_v2_set_param, face_v2_param_t>{FACE_CTRL_SET_PARAM},
    FaceServedBy<face_awb_v2_set_config, face_config_t>{FACE_CTRL_SET_CONFIG},
    FaceServedBy<face_awb_v2_set_enable, face_enable_t>{FACE_CTRL_SET_ENABLE},
    FaceServedBy<get_enable, void, face_enable_state_t>{FACE_CTRL_GET_ENABLE},
    FaceServedBy<face_awb_v2_set_fd_info, face_fd_info_t>{FACE_CTRL_SET_FD_INFO},
    FaceServedBy<face_awb_v2_set_aifa_info, face_aifa_info_t>{FACE_CTRL_SET_AIFA_INFO},
    FaceServedBy<face_awb_v2_set_stat_info, face_stat_info_t>{FACE_CTRL_SET_STAT_INFO},
    FaceServedBy<face_awb_v2_set_prop_info, face_prop_info_t>{FACE_CTRL_SET_PROP_INFO},
    FaceServedBy<set_sim_info, face_sim_info_t>{FACE_CTRL_SET_SIM_INFO},
    FaceServedBy<set_pd_info, face_pd_info_t>{FACE_CTRL_SET_PD_INFO},
    FaceServedBy<face_awb_v2_calc_stat>{FACE_CTRL_CALC_STAT},
    FaceServedBy<face_awb_v2_pred_neut>{FACE_CTRL_PRED_NEUT},
    FaceServedBy<face_awb_v2_calc_result>{FACE_CTRL_CALC_RESULT},
    FaceServedBy<face_awb_v2_get_result, void, face_result_t>{FACE_CTRL_GET_RESULT},
    FaceServedBy<face_awb_v2_build_dbg_block>{FACE_CTRL_BUILD_DBG_BLOCK},
    FaceServedBy<face_awb_v2_backup_dbg_info, void, awb2_dbg_info_desc_t>{FACE_CTRL_BACKUP_DBG_INFO},
    FaceServedBy<face_awb_v2_get_dbg_img_info, void, face_v2_dbg_img_t>{FACE_CTRL_GET_DBG_IMG_INFO},
};

} // namespace

FaceStatus face_awb_v2_ctrl(face_v2_handle_t& handle, FaceControl id, ControlInput in, ControlOutput out)
{
    return serve_face_control(kControls, handle, id, in, out);
}

} // namespace awb
