/*
 * Reduces a frame's posted sums to a level and two colour ratios, and measures how far these have
 * moved between two frames.
 */
#include "core/scheduler/scene_change.h"

#include <cstdlib>

#include "runtime/fixed_point.h"
#include "runtime/locks.h"

namespace awb {
namespace {

// `post_frame_sums` writes the sums under the same mutex. Returning a copy releases the lock
// before any arithmetic.
awb_frame_sums_t posted_sums(const awb_inst_t& inst, const Detector& detector)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    return detector.sums;
}

constexpr int64_t kRatioUnit = 4096;  ///< a channel ratio of 1.0
constexpr int64_t kChangeUnit = 1024; ///< a change by the whole of the earlier value

// `channel` must not be zero, which the range check in `sample_scene` ensures. A green of 3000
// over a channel of 2000 gives 6144, that is 1.5.
int32_t channel_ratio(int32_t green, int32_t channel)
{
    return static_cast<int32_t>(awb_div_round64(kRatioUnit * green, channel));
}

// From 200 to 250 is 1024 * 50 / 200 = 256, a quarter. The direction of the change is lost.
int32_t relative_change(int32_t before, int32_t now)
{
    // Far above every threshold, and three of them still add up in 32 bits.
    constexpr int64_t kLargest = 1 << 29;
    return static_cast<int32_t>(std::min(awb_div_round64(kChangeUnit * std::abs(now - before), before), kLargest));
}

} // namespace

SceneSample sample_scene(const awb_inst_t& inst, const Detector& detector)
{
    const awb_frame_sums_t sums = posted_sums(inst, detector);
    SceneSample sample;
    sample.r = static_cast<int32_t>(sums.r);
    sample.gr = static_cast<int32_t>(sums.gr);
    sample.gb = static_cast<int32_t>(sums.gb);
    sample.b = static_cast<int32_t>(sums.b);

    const auto blocks = static_cast<uint64_t>(inst.window.window_count());
    // Both bounds are exclusive: 100 blocks admit sums from 101 to 409599. With no blocks, nothing
    // is in range.
    const auto in_range = [blocks](uint64_t sum) { return sum > blocks && sum < kSaturatedLevel * blocks; };
    if (in_range(sums.r) && in_range(sums.gr) && in_range(sums.gb) && in_range(sums.b))
        sample.signature = {(sample.gr + sample.gb) >> 1, channel_ratio(sample.gr, sample.r),
                            channel_ratio(sample.gb, sample.b)};
    return sample;
}

SceneChange scene_change(const SceneSignature& before, const SceneSignature& now)
{
    return {relative_change(before.green, now.green), relative_change(before.green_over_red, now.green_over_red),
            relative_change(before.green_over_blue, now.green_over_blue)};
}

} // namespace awb
