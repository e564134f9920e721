// What one run of the sync core takes and gives.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "chroma_eq/sync.h"
#include "sync/isp_record.h"

namespace awb {

enum class Role { kMaster, kSlave };
inline constexpr std::array kRoles{Role::kMaster, Role::kSlave};

/// One for the camera that sets the colour, and one for the camera that follows it.
template <typename T>
struct PerRole {
    T master;
    T slave;

    T& operator[](Role role) { return role == Role::kMaster ? master : slave; }
    const T& operator[](Role role) const { return role == Role::kMaster ? master : slave; }
};

/// All that a run knows of one camera's frame.
struct PairCamera {
    uint32_t sensor_index;
    awb_sync_cam_block_t block; ///< with the camera's pregains in `otp_gain`
    awb_sync_stat_window_t window;
    awb_sync_scene_info_t scene_info;
    uint32_t fov_ratio;
    HdrPick hdr_pick;
    int32_t hdr_ratio;    ///< percent
    int32_t midtone_gain; ///< 1024 = 1.0

    const awb_standby_info_t& standby() const { return block.standby; }
    const awb_gain_t& pregain1() const { return block.otp_gain[0]; }
};

struct awb_sync_pair_input_t : PerRole<PairCamera> {
    uint32_t feature_type;
    uint32_t display_cam;
    uint32_t zoom_ratio; ///< percent
    uint32_t standby_mode;
    uint32_t map_mode;
    bool bg_flag;  ///< the master is a background camera
    bool isSwitch; ///< the first run since the preview went over to the master

    /// Whether the cameras show their standby gains, which are then the ones to match.
    bool shows_standby_gains() const
    {
        return !bg_flag && standby_mode == 1 && (feature_type == 1 || feature_type == 2);
    }

    /// The tuning is looked up by the light of the camera in use.
    const awb_standby_info_t& in_use() const { return bg_flag ? slave.standby() : master.standby(); }
    int32_t lut_lv() const { return std::max(in_use().light_value, 0); }
    int32_t lut_cct() const { return in_use().cct > 0 ? in_use().cct : 6500; }

    bool both_in_hdr() const { return master.hdr_pick.enabled() && slave.hdr_pick.enabled(); }
};

struct CameraResult {
    awb_gain_t gain;
    int32_t cct;
    awb_gain_t se_gain; ///< this and the slopes only for a camera in HDR
    awb_slopes_t slopes;
};

using PairOutput = PerRole<CameraResult>;

/// The gain that a method finds for the slave.
struct awbsync_method_result_t {
    awb_gain_t gain;
    bool is_free_run = false; ///< for the log
};

} // namespace awb
