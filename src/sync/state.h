// A camera's sync state, and what the cameras of a process share.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "dbaccessor/awbsync_db_DBHandle.h"
#include "instance/instance.h"
#include "runtime/locks.h"
#include "sync/pair/core_state.h"
#include "sync/standby/standby.h"

namespace awb {

/// The answer for a sensor index out of range.
inline constexpr uint32_t kSyncNoSuchCamera = 9;

/// Some 120 KB: keep it off the stack. A new one holds what a create leaves.
struct awb_sync_state_t {
    // Only the camera's own sync requests touch these.
    awbsync_core_state_t core;
    awb_sync_fov_map_t fov_map{};

    // The rest is guarded by the camera's AWB_MUTEX_MAIN.
    awb_standby_info_t standby{}; ///< the host's record after the last standby run, and the frame since
    StandbyControl standby_control;
    awb_sync_stat_window_t stat_window{};
    FloatMatrix ccm_float{};
    awb_sync_tuning_set_t tuning{};

    bool otp_copied = false;
    std::array<awb_gain_t, 3> otp_gain{}; ///< the pregains for high, middle and low colour temperature

    bool bg_enable = false;
    int32_t bg_cam = -1;
    awb_sync_scene_info_t scene_info{};

    Owned<awbsync_db_DBHandle> database;
    awbsync_db_allParamPtr groups{}; ///< into the handle, and cleared with it

    /// The selection in force; null without a database.
    const awbsync_db_paramMap* param_map() const
    {
        return database ? awbsync_db_getParamMapOrgPtr(database.get()) : nullptr;
    }
};

/// A camera that takes part in the sync.
struct SyncCamera {
    const awb_inst_t& inst;
    awb_sync_state_t& state;

    uint32_t sensor_index() const { return inst.sensor_index; }
    IspFormat format() const;

    /// Never hold two cameras' at once: each is the other's "other camera".
    [[nodiscard]] std::unique_lock<std::mutex> lock() const { return lock_instance(sensor_index(), AWB_MUTEX_MAIN); }
};

/// Nothing for an index out of range, and for a camera without an instance or a sync state.
std::optional<SyncCamera> find_sync_camera(uint32_t sensor_index);

/// These outlive every instance, and the last writer wins.
struct SyncGlobals {
    static constexpr uint32_t kNoFixedMaster = 999;

    Relaxed<bool> awb_sync_fix_master_en;
    Relaxed<uint32_t> awb_sync_fix_master_cam = kNoFixedMaster;
    Relaxed<bool> awb_sync_done_flag; ///< a pair has been synchronised since the last create
};

SyncGlobals& sync_globals();

} // namespace awb
