#include "gen1/prediction/history.h"

#include <algorithm>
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

void init_temporal_history_ring(TemporalHistory& history)
{
    history = {};
}

void push_temporal_history_ring(TemporalHistory& history, const RememberedFrame& frame)
{
    if (history.count == TemporalHistory::kCapacity)
        std::shift_left(history.frames.begin(), history.frames.end(), 1);
    else
        ++history.count;
    history.frames[history.count - 1] = frame;
}

std::optional<PointPair> recall_points(const TemporalHistory& history, int32_t light_value)
{
    if (history.count < std::ssize(kRecallWeights))
        return std::nullopt;
    auto copy = history.frames;
    const auto frames = std::span(copy).first(history.count);
    sort_frames(frames, [=](const RememberedFrame& frame) { return std::abs(frame.light_value - light_value); });
    const auto nearest = frames.first(kRecallWeights.size());
    sort_frames(nearest, [](const RememberedFrame& frame) { return -frame.pb_count; });
    return PointPair{weighted_mean(nearest, &PointPair::preferred), weighted_mean(nearest, &PointPair::plain)};
}

} // namespace awb
