// Multi-camera sync: what the control handler and the generations call. A camera takes part once the host has created
// its sync state; without one, every entry but the first does nothing.
#pragma once

#include <cstdint>

#include "chroma_eq/frame.h"
#include "chroma_eq/sync.h"
#include "runtime/control.h"

namespace awb {

enum awb_sync_feature_t : uint32_t {
    SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG = 3,
    SYNC_AWB_FEATURE_SET_DB_PATH = 7,
    SYNC_AWB_FEATURE_SET_CCM = 10,
    SYNC_AWB_FEATURE_GET_FOV = 11,
    SYNC_AWB_FEATURE_GET_AWB_DEBUG_INFO = 12,
    SYNC_AWB_FEATURE_SET_BACKGROUND_INFO = 13,
};

/// The host's requests, with its records unchecked. Their results never reach the host.
uint32_t awb_algo_sync_create(uint32_t sensor_index);
uint32_t awb_algo_sync_cmn_init(uint32_t sensor_index, ControlInput in);
uint32_t awb_algo_sync_main(uint32_t sensor_index, ControlInput in);
uint32_t awb_algo_sync_destroy(uint32_t sensor_index);
uint32_t awb_sync_feature_ctrl(uint32_t sensor_index, awb_sync_feature_t feature, ControlInput in, ControlOutput out);

/// What a camera shows before its first frame.
struct SyncSeed {
    awb_gain_t gain;
    awb_gain_t raw_pregain;
    int32_t cct;
    int32_t light_value;
};

/// What a processed frame made of the scene, besides its output record.
struct SyncFrame {
    awb_gain_t awb_gain; ///< of the frame's statistics kind
    awb_gain_t se_gain;
    awb_gain_t raw_pregain;
    int32_t cct;
    awb_xy_t white_point;
    int32_t light_value;
    uint32_t prediction_state;
    const awb_light_prob_t* light_prob; ///< null on the second generation
};

/// These three take the camera's AWB_MUTEX_MAIN themselves.
void awb_sync_set_stat_window(uint32_t sensor_index, const awb_sync_stat_window_t& window);
/// Ignored once the camera has a gain.
void awb_sync_seed(uint32_t sensor_index, const SyncSeed& seed);
void awb_sync_publish(uint32_t sensor_index, const SyncFrame& frame, const awb_main_input_t& input,
                      const awb_output_t& output);

} // namespace awb
