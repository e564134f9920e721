// Entries for tools that run the algorithm off-line. They are not exported: such a tool links the objects in.
#pragma once

#include <cstdint>

#include "api/util/records.h"
#include "chroma_eq/results.h"
#include "runtime/control.h"

namespace awb {

/// The tag of the errors, which go to the console.
inline constexpr const char* kUtilTag = "awb_algo_util_if";
inline constexpr awb_result_t kUtilFailed = static_cast<awb_result_t>(-1);

enum awb_algo_util_ctrl_id_t : uint32_t {
    AWB_ALGO_UTIL_CTRL_XRYR_2_GAIN = 1, ///< in: PointRequest; out: awb_gain_t
    AWB_ALGO_UTIL_CTRL_GAIN_2_XRYR = 2, ///< in: GainRequest; out: awb_xy_t
    AWB_ALGO_UTIL_CTRL_GET_LUT_IMG = 3, ///< in: LutImageRequest; out: a float for each point, row by row
};

/// Needs no instance. 0 or kUtilFailed.
awb_result_t awb_algo_util_ctrl(uint32_t id, ControlInput in, ControlOutput out);

/// All but the first are the second generation's.
enum awb_algo_util_dbg_ctrl_id_t : uint32_t {
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN1_AISA_EXTRA_INFO = 1,         ///< out: SunAssistSummary, or its beginning
    AWB_ALGO_DBG_CTRL_GET_GEN2_OD_DBG_INFO = 0x10001,            ///< out: DetectorReport
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_IG_DBG_INFO = 0x10002,       ///< out: IntegratorReport
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_ILLUM_INV_PB_STAT = 0x10003, ///< out: InvertedBlocksRequest
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PREFPX_DBG_INFO = 0x10004,   ///< out: PreferenceReport
    AWB_ALGO_DBG_CTRL_GET_GEN2_GAIN_PX_DBG_INFO = 0x10005,       ///< out: FusionReport
    AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALUE = 0x10006,             ///< in: awb2_prop_id_t; out: float
    AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALID = 0x10007,             ///< in: awb2_prop_id_t; out: uint8_t
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_STAT_PX_DBG_INFO = 0x10008,  ///< out: StatisticsReport
    AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PROP_MAP = 0x10009,          ///< in: uint32_t, a group; out: PropertyGroupView
};

/// E_LIBAWB_INVALID_PARAM for a record of the wrong size, and for an id that the instance's generation lacks.
awb_result_t awb_algo_util_dbg_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out);

enum awb_algo_util_sim_ctrl_id_t : uint32_t {
    AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO = 0x10001, ///< in: ExifItems
};

/// Makes the second generation run on the results that an image's debug data recorded. When items lack their data,
/// the answer has a bit for each of their types and the simulation is off.
awb_result_t awb_algo_util_sim_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in);

} // namespace awb
