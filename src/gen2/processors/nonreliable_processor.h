// The non-reliable processor (NRP): as far as the fused gain lacks confidence, it stands in with the gains of recent
// confident frames while the scene still looks like theirs, and else with a gain by light value.
#pragma once

#include <cstdint>

#include "chroma_eq/tuning/gen2/processors.h"
#include "instance/state/gains.h"
#include "lut/debug_block.h"
#include "lut/lut_pool.h"
#include "runtime/control.h"
#include "runtime/gain.h"
#include "runtime/log.h"
#include "runtime/ring.h"

namespace awb {

enum nrp_ctrl_id : uint32_t {
    NRP_CTRL_INIT = 0,      ///< in: NrpInit
    NRP_CTRL_SET_PARAM,     ///< in: awb_nonreliablepx_Param, or its beginning
    NRP_CTRL_RUN,           ///< in: nrp_entry_t; out: awb_gain_t
    NRP_CTRL_GET_DBG_INFO,  ///< out: awb2_dbg_info_desc_t
    NRP_CTRL_SET_SIM_INPUT, ///< in: NrpSimInput
};

enum class NrpStatus : uint32_t { kOk = 0, kBadRecord = 2 };

struct NrpInit {
    Logger log{.level = 1};
    const awb2_lut_pool_t* pool = nullptr; ///< must outlive the processor
    awb_rotation_t rotation{};
    bool simulation_lock = false; ///< ignore NRP_CTRL_SET_SIM_INPUT
};

/// What the gain processor made of one frame.
struct nrp_entry_t {
    int32_t light_value = 0;
    float confidence = 0;
    awb_gain_t gain = kUnityGain;
};

/// The history of a recorded frame: its temporal gain, and the queue's positions, which tell how full that was.
struct NrpSimInput {
    awb_gain_t gain;
    int32_t light_value;
    int8_t head;
    int8_t tail;
};

/// Gains that a run did not need are 0.
struct NrpResult {
    ReliableMode reliable_mode = ReliableMode::kReliable;
    int32_t temporal_light_value = 0;
    awb_gain_t temporal_gain{};
    awb_gain_t spatial_gain{};
    awb_gain_t nonreliable_gain{}; ///< the temporal, the fused and the spatial gain by the three weights below
    awb_gain_t output_gain{};
    awb_xy_t output_point{};
    float scene_confidence = 0;    ///< that the scene is still that of the queue
    float temporal_confidence = 0; ///< by the queue's length and the light value
    float fused_confidence_weight = 0;
    float temporal_weight = 0;
    float fused_weight = 0;
    float spatial_weight = 0;
};

inline constexpr int32_t kNrpQueueLength = 8;

struct nrp_state_t {
    uint32_t sensor_index = 0;
    NrpInit init;
    awb_nonreliablepx_Param param{};
    Ring<nrp_entry_t, kNrpQueueLength> queue; ///< lasts across tuning loads
    NrpResult result;
};

/// Starts the processor over, with an empty queue.
void nrp_allocate(uint32_t sensor_index, nrp_state_t& state);
/// Only logs: the state owns nothing.
void nrp_deallocate(const nrp_state_t& state);
/// A record of the wrong size is refused and changes nothing. An unknown id does nothing.
NrpStatus nrp_ctrl(nrp_state_t& state, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
