// The two ways from a synchronised gain to a target.
#pragma once

#include <cstdint>

#include "chroma_eq/tuning/sync.h"
#include "runtime/log.h"

namespace awb {

struct SmoothStep {
    awb_gain_t gain;
    bool arrived;
};

/// Blends from `stored` to `target` as the white point moves from `lock` out to `radius`. There it has arrived, and so
/// it has at once without `enable`.
SmoothStep GeometricSmooth(const Logger& log, const awb_gain_t& target, const awb_gain_t& stored, awb_xy_t current,
                           awb_xy_t lock, int32_t radius, bool enable);

/// One frame's step from `previous` toward `target`. `smoothing` is only for the log.
SmoothStep TempoarySmooth(const Logger& log, const awb_gain_t& target, awb_gain_t previous,
                          const awbsync_standbysync_Param& tuning, bool smoothing);

} // namespace awb
