// The two detectors that bend the processing cycle to the scene. Each runs once a frame while it is enabled.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

enum class LatencyVerdict {
    kCarryOn,
    kIdle,      ///< skip this frame's stage: a quick shot will replace the estimate before it completes
    kQuickShot, ///< run a whole estimate now
};

/// Keeps a long cycle from delaying the answer to a sudden change.
LatencyVerdict run_latency_detector(awb_inst_t& inst, const awb_main_input_t& in, int32_t cycle);

/// `cycle`, or the longer one of a scene that has been still for a while.
int32_t run_cache_detector(awb_inst_t& inst, const awb_main_input_t& in, int32_t cycle);

} // namespace awb
