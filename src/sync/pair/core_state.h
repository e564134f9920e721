// The state of the sync core. A pair is synchronised on its slave's.
#pragma once

#include <array>
#include <cstdint>

#include "dbaccessor/groups.h"
#include "runtime/log.h"
#include "runtime/relaxed.h"
#include "sync/methods/advance_pp_work.h"
#include "sync/pair/records.h"
#include "sync/tags.h"

namespace awb {

using awb_sync_tuning_set_t = config::awbsync_groupnormal_Param;

/// The bits of `sync_dbg_ctrl`, each of which lets some lines through.
enum SyncLogTopic : int32_t {
    kLogAreas = 1,
    kLogAverages = 2,
    kLogGains = 4,
    kLogDetails = 8,
    kLogEntry = 16,
    kLogTuning = 32,
    kLogInputs = 64,
};

/// The debug properties as last read.
struct SyncSwitches {
    int32_t sync_dbg_enable = 0; ///< the log level
    int32_t sync_dbg_ctrl = 0;
    int32_t sync_print_enable = 0; ///< the level of the lines on camera switches
    int32_t autotest_level = 0;
    int32_t info_enable = 0; ///< the level of the summary line
    int32_t force_awb = 0;   ///< not 0: `force_awb_mode` is the method
    int32_t force_awb_mode = 0;
    int32_t aao_debug = 0; ///< not 0: dump the statistics of a camera switch
};

/// One camera's tuning as a run uses it. The points are relative to its D65.
struct PreparedCamera {
    awbsync_awbcaldata_Param cal;
    awbsync_cctsync_Param cct;
    awbsync_backgroundsync_Param bg;
    uint32_t fov_ratio;
    std::array<awb_xy_t, AWBSYNC_LIGHT_NUM> light_rel;
    std::array<awb_xy_t, AWBSYNC_Y_REF_NUM> y_href_rel;
    std::array<awb_xy_t, AWBSYNC_Y_REF_NUM> y_lref_rel;
};

/// The tuning of a pair. What is not per camera is the slave's.
struct PreparedTuning : PerRole<PreparedCamera> {
    uint8_t map_mode;
    awbsync_aaosync_Param aao_param; ///< with the Y thresholds in 12 bits
    awbsync_smooth_Param smooth_param;
    awbsync_prefgain_Param pref_table;
    awbsync_blendratio_Param blend_ratio_tbl;
};

/// The slave's last three results, oldest first.
using SmoothHistory = std::array<awb_gain_t, 3>;

struct awbsync_core_state_t {
    static constexpr uint32_t kNoCamera = UINT32_MAX;

    SyncSwitches switches;

    // What the host said at initialisation.
    uint32_t sync_scenario = 0;
    uint32_t core_word = 0; ///< not 0: no preference gain
    uint32_t isp_platform = HW_ADAPT_PLF_V7_0;

    // The run in progress, or the last one.
    Logger printers; ///< the instance's, at its level
    awb_sync_tuning_set_t master_tuning{};
    awb_sync_tuning_set_t slave_tuning{};
    PreparedTuning prepared{};
    awb_sync_pair_input_t pair_input{};
    PairOutput pair_output{};
    uint32_t sync_method = 0;
    Relaxed<int32_t> sync_weight; ///< percent of the synchronised gain; the host may ask for it from any thread

    // From run to run.
    uint32_t last_display_cam = kNoCamera;
    SmoothHistory smooth_hist{};
    SmoothHistory se_smooth_hist{};
    awbsync_advpp_work_t advpp;

    uint32_t sensor_index() const { return pair_input.slave.sensor_index; }

    bool logs(SyncLogTopic topic) const { return (switches.sync_dbg_ctrl & topic) != 0; }
    Logger log() const { return printers.at(switches.sync_dbg_enable); }
    Logger log(SyncLogTopic topic) const { return printers.at(logs(topic) ? switches.sync_dbg_enable : 0); }
    Logger switch_log() const { return printers.at(switches.sync_print_enable); }
    Logger cat_log() const { return printers.at(switches.autotest_level); }
};

} // namespace awb
