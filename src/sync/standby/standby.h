// Standby sync: the gain that a camera applies, so that the colour holds still when the preview changes cameras.
//
// A slave takes the synchronised gain. Once it is master it returns from there to its own, over time or as the light
// changes. The short exposure of an HDR frame goes the same way.
#pragma once

#include <cstdint>

#include "chroma_eq/sync.h"
#include "chroma_eq/tuning/sync.h"
#include "runtime/log.h"
#include "sync/isp_record.h"

namespace awb {

struct StandbyControl {
    awbsync_standbysync_Param tuning{}; ///< a debug property replaces its option until the next load
    awbsync_syncinfo_Param fixed_master{};

    uint32_t last_master = 1;
    bool has_run = false;
    bool smoothing = false; ///< the camera has been a slave, and is not back at its own gain
    bool se_smoothing = false;
    bool geometric_enable = true; ///< false for good once the white point has left the radius
    awb_gain_t standby_out_gain{};

    int32_t log_level = 0;
    int32_t mprint_level = 0;
};

/// A master that follows a background camera runs twice in a frame.
enum class BackgroundPass { kNone, kBeforeSync, kAfterSync };

/// The camera that a run is for.
struct StandbyCamera {
    uint32_t sensor_index;
    Logger printers;
    IspFormat format;
    BackgroundPass background;
};

/// Decides the standby gains of `record` from its own and its synchronised gains.
void standby_algo_normal_mode(const StandbyCamera& camera, StandbyControl& control, awb_standby_info_t& record);

/// Whether a debug property asks for a fixed master.
bool fixed_master_forced();

} // namespace awb
