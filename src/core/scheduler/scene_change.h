// How both detectors tell from the sums of whole frames that the scene has changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "instance/instance.h"

namespace awb {

/// A frame's sums as the log shows them, and what they say.
struct SceneSample {
    int32_t r = 0;
    int32_t gr = 0;
    int32_t gb = 0;
    int32_t b = 0;
    /// Nothing when a channel is black or saturated throughout: such sums do not follow the scene.
    std::optional<SceneSignature> signature;
};

/// The mean level at which a channel is saturated.
inline constexpr int32_t kSaturatedLevel = 4096;

/// Takes the sums that were posted last, under AWB_MUTEX_MAIN.
SceneSample sample_scene(const awb_inst_t& inst, const Detector& detector);

/// How far the scene has moved from `before`, channel by channel.
SceneChange scene_change(const SceneSignature& before, const SceneSignature& now);

/// Counts a frame. The count stops long before it would wrap.
constexpr void count_frame(int32_t& frames)
{
    frames = std::min(frames + 1, 1 << 30);
}

/// The detectors' detailed lines need a log level of their own.
inline Logger detail_log(const awb_inst_t& inst, int32_t level)
{
    return inst.log.at(level >= 2);
}

} // namespace awb

/// The arguments of "Curr(%d,%d,%d,%d)->(%d, %d, %d), Prv(%d,%d,%d)".
#define AWB_SCENE_LOG_ARGS(sample, before)                                                                             \
    (sample).r, (sample).gr, (sample).gb, (sample).b, (sample).signature->green, (sample).signature->green_over_red,   \
        (sample).signature->green_over_blue, (before).green, (before).green_over_red, (before).green_over_blue
