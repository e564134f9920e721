// The second generation's preference processor (PrefPx): tints a gain by what the tuning prefers at its chromaticity.
// The main estimate has one, and HDR white balance another for the short exposure.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/tuning/gen2/processors.h"
#include "lut/debug_block.h"
#include "lut/lut_pool.h"
#include "lut/prop_store.h"
#include "runtime/control.h"
#include "runtime/gain.h"
#include "runtime/log.h"

namespace awb {

enum prefpx_ctrl_id : uint32_t {
    PREFPX_CTRL_INIT = 0,         ///< in: PrefPxInit
    PREFPX_CTRL_SET_PARAM,        ///< in: awb_preferencepx_Param, or its beginning
    PREFPX_CTRL_RUN,              ///< in: PrefPxInput; out: awb_gain_t
    PREFPX_CTRL_GET_DBG_INFO,     ///< out: awb2_dbg_info_desc_t, in which it fills the main estimate's fields
    PREFPX_CTRL_GET_HDR_DBG_INFO, ///< the same for the fields of HDR white balance
    PREFPX_CTRL_RESTORE,          ///< in: PrefPxRecording
};

enum class PrefPxStatus : uint32_t { kOk = 0, kBadRecord = 2 };

/// The store and the pool must outlive the processor.
struct PrefPxInit {
    Logger log{.level = 1};
    const awb2_prop_store_t* props = nullptr;
    const awb2_lut_pool_t* pool = nullptr;
    awb_rotation_t rotation{};
    uint32_t skip_assisted_point = 0;
    uint32_t skip_sub_points = 0;
};

struct PrefPxInput {
    awb_gain_t gain;
    uint32_t temporal_smoothing;
};

/// A run's results as an image's debug data keep them. Weights are 10000 = 1.0.
struct PrefPxRecording {
    int16_t input_x;
    int16_t input_y;
    uint16_t eqv_r;
    uint16_t eqv_b;
    int16_t eqv_x;
    int16_t eqv_y;
    uint16_t preference_r;
    uint16_t preference_b;
    uint8_t enable;
    uint8_t reserved0[5];
    uint16_t default_r; ///< from here on: the default point and its segments
    uint16_t default_b;
    uint16_t weight[4];
    int16_t k3[4];
    int16_t k2[4];
    uint16_t blended_r[4];
    uint16_t blended_b[4];
    uint16_t reserved1;
};
static_assert(sizeof(PrefPxRecording) == 68);

/// One of the four curves that a main point's gain LUTs have blended, with the two points on it.
struct PrefSegment {
    struct End {
        float k1 = 0;
        float weight = 0;
        awb_gain_t gain = kUnityGain;
    };

    int32_t k3 = 0;
    int32_t k2 = 0;
    std::array<End, 2> ends{};
    float weight = 0;
    awb_gain_t blended = kUnityGain;
};

using PrefSegments = std::array<PrefSegment, 4>;

struct PropReading {
    awb2_prop_id_t id = AWB2_PROP_NONE;
    bool valid = false;
    float value = 0;
};

/// What the assisted point or a sub point has looked up.
struct PrefOpinion {
    PropReading gain_prop;
    PropReading conf_prop;
    float confidence = 0;
    float r = AWB_GAIN_UNIT;
    float b = AWB_GAIN_UNIT;

    /// Truncated.
    awb_gain_t gain() const;
};

struct PrefDefaultPoint {
    PrefSegments segments{};
    awb_gain_t gain = kUnityGain;
    float weight = 0;
};

struct PrefAssistedPoint {
    PrefSegments segments{};
    PrefOpinion opinion;
    float smoothed_confidence = 0;
    float weight = 0;
};

struct PrefSubPoint {
    awb_xy_t point{};
    PrefOpinion opinion;
    float distance = 0;
    float distance_weight = 0;
    float raw_weight = 0; ///< confidence x distance weight
    float smoothed_weight = 0;
    float final_weight = 0;
};

struct PrefPxResult {
    awb_xy_t input_point{};
    PrefDefaultPoint default_point;
    PrefAssistedPoint assisted_point;
    std::array<PrefSubPoint, AWB2_PREF_SUB_POINT_NUM> sub_points{};
    awb_gain_t sub_gain = kUnityGain; ///< of all sub points together
    float sub_weight = 0;             ///< the largest of theirs
    awb_gain_t preference = kUnityGain;
    awb_gain_t eqv_gain = kUnityGain; ///< the output: the input times the preference
    awb_xy_t eqv_point{};
};

/// All that one run leaves to the next.
struct PrefPxMemory {
    float assisted_confidence = 0;
    std::array<float, AWB2_PREF_SUB_POINT_NUM> sub_weights{};
};

/// One processor: its setup and tuning, the last run's results and what the next run takes from them.
struct prefpx_state_t {
    uint32_t sensor_index = 0;
    PrefPxInit init;
    awb_preferencepx_Param param{};
    PrefPxResult result;
    PrefPxMemory memory;
};

void prefpx_init(uint32_t sensor_index, prefpx_state_t& state);

/// Clears the results, but not the memory.
void prefpx_reset(prefpx_state_t& state);

void prefpx_dealloc(const prefpx_state_t& state);

PrefPxStatus prefpx_ctrl(prefpx_state_t& state, uint32_t id, ControlInput in, ControlOutput out);

} // namespace awb
