// What an instance keeps of the frame that it works on.
#pragma once

#include <cstdint>

#include "chroma_eq/frame.h"
#include "chroma_eq/statistics.h"

namespace awb {

/// The tables over the light value start this far below 0.
inline constexpr int32_t kAlgoLightValueOffset = 40;
inline constexpr int32_t kDefaultLightValue = 80;

/// Which of the host's inputs went into an estimate.
struct InputNumbers {
    uint32_t stt_main = 0;
    uint32_t stt_aifa = 0;
    uint32_t stt_fdmap = 0;
    uint32_t req_main = 0;
    uint32_t req_aisa = 0;
    uint32_t req_aima = 0;
    uint32_t req_aifa = 0;
    uint32_t req_fd = 0;
};

/// A run for one of several white balances of the same picture. Only a new create ends it.
struct CustomMultiWb {
    bool active = false;
    uint32_t control = 0;
    uint32_t enable = 0;
    bool skip_algo = false;
};

/// The first stage takes most of this from the main input, and the rest of the estimate goes by it.
struct FrameState {
    uint32_t awb_mode = 0;
    uint32_t speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    uint32_t stat_kind = 0; ///< the AWB state; below AWB_STAT_KIND_NUM
    uint32_t strobe_fired = 0;
    uint32_t non_bayer = 0; ///< not 0: gains pass the matrices of the tuning
    int32_t light_value = kDefaultLightValue;
    int32_t algo_light_value = kDefaultLightValue + kAlgoLightValueOffset;
    uint32_t hdr_ratio = 0; ///< percent
    uint32_t hdr_mode = 0;
    uint32_t full_scale_level = 0;
    uint32_t midtone_gain = 0; ///< 1024 = 1.0
    awb_zoom_t zoom{};

    awb_stat_config_t stat_config{};
    int32_t sensor_width = 0;
    int32_t sensor_height = 0;

    int32_t preview_light_value = kDefaultLightValue; ///< of the last output of each kind
    int32_t capture_light_value = kDefaultLightValue;

    InputNumbers latest_numbers;
    InputNumbers numbers_in_use; ///< of the last completed estimate
    CustomMultiWb multi_wb;
};

} // namespace awb
