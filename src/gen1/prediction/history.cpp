#include "gen1/prediction/history.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace awb {
namespace {

constexpr std::array<int32_t, 4> kRecallWeights{8, 4, 2, 2};
constexpr int32_t kRecallWeightSum = 16;

/// A bubble sort that swaps equal neighbours too. Which of several equal frames are recalled depends on just this.
void sort_frames(std::span<RememberedFrame> frames, auto key)
{
    for (size_t end = frames.size(); end > 1; --end) {
        for (size_t i = 1; i < end; ++i) {
            if (key(frames[i]) <= key(frames[i - 1]))
                std::swap(frames[i], frames[i - 1]);
        }
    }
}

awb_xy_t weighted_mean(std::span<const RememberedFrame> frames, awb_xy_t PointPair::*member)
{
    awb_xy_t sum{};
    for (size_t i = 0; i < kRecallWeights.size(); ++i) {
        const awb_xy_t point = frames[i].points.*member;
        sum = {sum.x + kRecallWeights[i] * point.x, sum.y + kRecallWeights[i] * point.y};
    }
    return {sum.x / kRecallWeightSum, sum.y / kRecallWeightSum};
}

} // namespace

std::optional<PointPair> recall_points(const TemporalHistory& history, int32_t light_value)
{
    if (history.size() < std::ssize(kRecallWeights))
        return std::nullopt;
    // Oldest first: which of several equal frames are recalled depends on the order.
    std::array<RememberedFrame, kRememberedFrames> copy;
    const auto frames = std::span(copy).first(history.size());
    for (int32_t age = 0; age < history.size(); ++age)
        frames[frames.size() - 1 - age] = history.at_age(age);
    sort_frames(frames, [=](const RememberedFrame& frame) { return std::abs(frame.light_value - light_value); });
    const auto nearest = frames.first(kRecallWeights.size());
    sort_frames(nearest, [](const RememberedFrame& frame) { return -frame.pb_count; });
    return PointPair{weighted_mean(nearest, &PointPair::preferred), weighted_mean(nearest, &PointPair::plain)};
}

} // namespace awb
