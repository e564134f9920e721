#include "face/v2/estimate/moves.h"

#include <cstdlib>

#include "face/v2/arithmetic.h"

namespace awb {
namespace {

int32_t distance(awb_xy_t a, awb_xy_t b)
{
    return static_cast<int32_t>(awb_dist_approx(a, b));
}

int32_t distance(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::llabs(int64_t{a} - b));
}

template <typename Mean, typename Value>
Smoothed<Value> limited_move(Value current, Value target, const MoveRule& rule, bool has_max_step)
{
    const Value mid = Mean().add(current, rule.weights.prev).add(target, rule.weights.cur).value();
    MoveSteps steps{.target = distance(current, target), .raw = distance(current, mid)};
    steps.taken =
        std::min({std::max(steps.raw, rule.min_step), has_max_step ? rule.max_step : INT32_MAX, steps.target});
    if (steps.taken < 1)
        return {target, steps};
    return {Mean().add(target, steps.taken).add(current, steps.target - steps.taken).value(), steps};
}

} // namespace

Smoothed<awb_xy_t> face_awb_v2_step_move(awb_xy_t current, awb_xy_t target, const MoveRule& rule)
{
    return limited_move<PairMean<awb_xy_t>>(current, target, rule, rule.max_step > rule.min_step);
}

Smoothed<int32_t> face_awb_v2_step_move(int32_t current, int32_t target, const MoveRule& rule)
{
    return limited_move<ScalarMean>(current, target, rule, rule.max_step != 0 && rule.max_step >= rule.min_step);
}

} // namespace awb
