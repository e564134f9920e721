// What the three scene assists have in common towards their callers.
//
// Each assist keeps one handle per sensor and is addressed by the sensor index. Where there is no handle, or the
// assist is off, every entry answers neutrally: it hands its input back, or the value that changes nothing.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"
#include "instance/light_stats.h"
#include "runtime/log.h"

namespace awb {

enum class AssistResult : uint32_t {
    kOk = 0,
    kNoIrDescription = 1,
    kFailed = 2,
    kNoHandle = 4,
    kBadArgument = 5,
    kDone = 7, ///< success too: the answer of some of the colour sensor's control ids
};

/// The events of a stage cycle that an assist heeds. It only logs the others.
inline constexpr uint32_t kAssistEventUnknown = 0;
inline constexpr uint32_t kAssistEventLightStat = 4;

/// The weights, in percent, that leave every light as it is.
inline constexpr PerLight<int32_t> kFullLightWeights{100, 100, 100, 100, 100, 100, 100, 100};

} // namespace awb
