// HDR white balance: a gain of its own for the short exposure of an HDR frame.
//
// Its handle is `inst.modules.hdrwb`. A database load that enables it builds the handle; without one it is off.
#pragma once

#include <cstdint>

#include "chroma_eq/results.h"
#include "hdrwb/handle.h"
#include "hwstat/records.h"
#include "instance/instance.h"
#include "runtime/control.h"

namespace awb {

/// The handle, unless the tuning in force has switched the module off.
inline hdrwb_handle_t* running_hdr(const awb_inst_t& inst)
{
    return inst.tuning.hdrwb_enabled() ? inst.modules.hdrwb.get() : nullptr;
}

/// After a tuning load: the first frees the handle if the tuning disables it, the second builds it if it enables it.
awb_result_t hdrwb_module_destroy(awb_inst_t& inst);
awb_result_t hdrwb_module_construct(awb_inst_t& inst);
/// Frees the handle whatever the tuning says, as the instance goes.
void hdrwb_algo_destroy_handle(awb_inst_t& inst);

/// Builds the handle whatever the tuning says, or starts the one that there is afresh, and hands it the tuning.
awb_result_t hdrwb_algo_reconstruct(awb_inst_t& inst);
/// The first puts the handle back to its defaults, the second marks it as no sensor's. Its buffers stay.
awb_result_t hdrwb_algo_init(awb_inst_t& inst);
awb_result_t hdrwb_algo_uninit(awb_inst_t& inst);

// These hand the handle what the instance has now. Without a handle they do nothing.
void hdrwb_algo_set_nvram(awb_inst_t& inst);
awb_result_t hdrwb_algo_update_method(awb_inst_t& inst);
void hdrwb_algo_set_pb_config(awb_inst_t& inst);
awb_result_t hdrwb_algo_set_info(awb_inst_t& inst);

/// Before a frame's stages.
awb_result_t hdrwb_algo_prepare(awb_inst_t& inst);
/// Runs the stage that the handle names and moves it on. There must be a handle.
awb_result_t hdrwb_algo(awb_inst_t& inst, const awb_main_input_t& in);
/// Clears what that stage would fill.
void hdrwb_reset_stage_stat(hdrwb_handle_t& handle);
/// After a frame's stages. It leaves `out` as it is when the short exposure gets no gain of its own.
awb_result_t hdrwb_algo_converge_reformat(awb_inst_t& inst, const awb_gain_t& le_gain, hdrwb_se_output_t& out);

/// Whether this estimate searches its nodes in the green histogram of its own blocks, which it must then count.
bool searches_own_histogram(const awb_inst_t& inst);

/// The weight of a long-exposure block with this green level, 32 = full.
uint32_t hdrwb_get_le_blk_weight(const hdrwb_handle_t& handle, uint32_t level);

/// Adds the module's part to the frame's summary line. There must be a handle.
void hdrwb_log_summary(const awb_inst_t& inst);

enum HdrwbControl : uint32_t {
    HDRWB_CTRL_SET_PB_CONFIG = 1,          ///< in awb_pb_config_t
    HDRWB_CTRL_SET_STAT_CONFIG = 2,        ///< in awb_stat_config_t
    HDRWB_CTRL_SET_AWB_MODE = 3,           ///< in uint32_t
    HDRWB_CTRL_SET_STABLE_CFG = 4,         ///< in awb_convergency_Param
    HDRWB_CTRL_SET_SPEED_CTRL = 5,         ///< in awb_speed_ctrl_t
    HDRWB_CTRL_SET_WEIGHT_CTRL = 6,        ///< in HdrWeightControl
    HDRWB_CTRL_SET_HDR_CFG = 7,            ///< in HdrStatisticsMode
    HDRWB_CTRL_SET_CCM_INFO = 8,           ///< in HdrOutputFormat
    HDRWB_CTRL_SET_EXTRA_COLOR_V1 = 9,     ///< in HdrExtraColorRows
    HDRWB_CTRL_SET_AISA_ENABLE = 10,       ///< in uint32_t
    HDRWB_CTRL_SET_SA_ENABLE = 11,         ///< in uint32_t
    HDRWB_CTRL_SET_LE_GAINS = 12,          ///< in HdrExposureGains
    HDRWB_CTRL_SET_LE_STAT_BUF = 13,       ///< in a pointer to the long exposure's blocks
    HDRWB_CTRL_SET_UNIT_GAIN = 14,         ///< in awb_gain_t, from which the short exposure starts again
    HDRWB_CTRL_SET_ONESHOT_CFG = 15,       ///< in awb_oneshot_Param
    HDRWB_CTRL_SET_PREGAIN = 16,           ///< in awb_gain_t
    HDRWB_CTRL_SET_SPAT_CFG = 17,          ///< in the points of the spatial gains
    HDRWB_CTRL_SET_PREF_CFG = 18,          ///< in HdrSpatialCurves
    HDRWB_CTRL_SET_PROB_THR = 19,          ///< in awb_p0_refinement_t
    HDRWB_CTRL_SET_AE_HIST = 20,           ///< in HdrAeHistogram; out uint32_t, 1 when it is filled
    HDRWB_CTRL_SET_PRESCALED = 21,         ///< in uint32_t, not 0 for full-bit statistics that need no scaling
    HDRWB_CTRL_SET_CUSTOM_MULTI_INFO = 22, ///< in HdrCustomMultiInfo
    HDRWB_CTRL_SET_GEN2 = 23,              ///< in uint32_t
    HDRWB_CTRL_SET_EXTRA_COLOR_V2 = 24,    ///< in HdrExtraColorValues
    HDRWB_CTRL_SET_FRAME_HDR_INPUT = 25,   ///< in awb_hdr_ccm_t
    HDRWB_CTRL_SET_LATEST_HDR_RATIO = 26,  ///< in uint32_t
    HDRWB_CTRL_GET_METHOD = 257,           ///< out uint32_t
    HDRWB_CTRL_GET_SE_HDR_EN = 258,        ///< out uint32_t
    HDRWB_CTRL_BACKUP_DBG_INFO_V1 = 259,   ///< out awb_dbg_info_t
    HDRWB_CTRL_BACKUP_DBG_INFO = 260,      ///< out awb2_dbg_info_desc_t, in which it fills its fields
    HDRWB_CTRL_GET_SE_GAIN = 261,          ///< out awb_gain_t
    HDRWB_CTRL_ALLOCATE_WORKING_BUF = 0x10001,
    HDRWB_CTRL_FREE_WORKING_BUF = 0x10002,
};

enum class HdrwbStatus : uint32_t {
    kOk = 0,
    kNoHandle = 3,
    kBadRecord = 5,
};

/// An unknown id does nothing.
HdrwbStatus hdrwb_ctrl(hdrwb_handle_t* handle, uint32_t id, ControlInput in = {}, ControlOutput out = {});

} // namespace awb
