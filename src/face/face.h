// Face white balance: one handle per sensor, of the version that the sensor's generation needs, behind one control
// entry. The module takes no lock and enforces no order of calls.
#pragma once

#include <cstdint>

#include "face/convert.h"
#include "face/records.h"
#include "runtime/control.h"
#include "runtime/log.h"

namespace awb {

enum FaceVersion : uint32_t {
    FACE_VERSION_V1 = 0, ///< serves the first generation
    FACE_VERSION_V2 = 1, ///< serves the second
};

/// The ids of face_ctrl, with the records they take and give. Version 1 ignores the ids that are version 2's alone;
/// version 2 refuses those from 21 on.
enum FaceControl : uint32_t {
    FACE_CTRL_INIT = 1,
    FACE_CTRL_UNINIT = 2,
    FACE_CTRL_SET_PARAM = 3,      ///< in: face_v1_param_t or face_v2_param_t
    FACE_CTRL_SET_CONFIG = 4,     ///< in: face_config_t
    FACE_CTRL_SET_ENABLE = 5,     ///< in: face_enable_t
    FACE_CTRL_GET_ENABLE = 6,     ///< out: face_enable_state_t
    FACE_CTRL_SET_FD_INFO = 7,    ///< in: face_fd_info_t
    FACE_CTRL_SET_AIFA_INFO = 8,  ///< in: face_aifa_info_t
    FACE_CTRL_SET_STAT_INFO = 9,  ///< in: face_stat_info_t
    FACE_CTRL_SET_PROP_INFO = 10, ///< in: face_prop_info_t
    FACE_CTRL_SET_SIM_INFO = 11,  ///< in: face_sim_info_t
    FACE_CTRL_SET_PD_INFO = 12,   ///< version 2; in: face_pd_info_t
    FACE_CTRL_CALC_STAT = 13,
    FACE_CTRL_PRED_NEUT = 14,
    FACE_CTRL_CALC_RESULT = 15, ///< version 2
    FACE_CTRL_GET_RESULT = 16,  ///< out: face_result_t
    FACE_CTRL_FREE_WORKING_BUF = 17,
    FACE_CTRL_BUILD_DBG_BLOCK = 18,  ///< version 2
    FACE_CTRL_BACKUP_DBG_INFO = 19,  ///< out: awb1_dbg_face_t or awb2_dbg_info_desc_t
    FACE_CTRL_GET_DBG_IMG_INFO = 20, ///< out: face_v1_dbg_img_t or face_v2_dbg_img_t
    FACE_CTRL_GET_FACE_WIN = 21,     ///< out: face_win_block_t
    FACE_CTRL_CALC_P3 = 22,          ///< in: face_p3_query_t; out: face_p3_result_t
    FACE_CTRL_PREF_PRED = 23,        ///< in: face_pref_pred_in_t; out: awb_gain_t
    FACE_CTRL_GET_FACE_MASK = 24,    ///< in: face_mask_req_t
    FACE_CTRL_RECHECK_AIFA = 25,
};

struct face_construct_cfg_t {
    FaceVersion version = FACE_VERSION_V1;
    Logger log;
    uint32_t stat_blk_per_pb = 0; ///< statistic blocks in a parent block; version 1 only
};

/// Gives the sensor a fresh handle of the version asked for, and makes that version the one that face_ctrl reaches.
FaceStatus face_construct(uint32_t sensor_idx, const face_construct_cfg_t& cfg);

void face_destroy(uint32_t sensor_idx);

/// Each record must have exactly the size of its type.
FaceStatus face_ctrl(uint32_t sensor_idx, FaceControl id, ControlInput in = {}, ControlOutput out = {});

} // namespace awb
