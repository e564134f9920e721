// How a smoothed value follows its target: toward their weighted mean, by a step within limits.
#pragma once

#include <cstdint>

#include "chroma_eq/tuning/face_v2.h"

/// The lengths of a move as arguments of a log line.
#define AWB_MOVE_STEPS(steps) (steps).target, (steps).raw, (steps).taken

namespace awb {

struct MoveRule {
    awb_face_smooth_weights_t weights;
    int32_t min_step;
    int32_t max_step;
};

struct MoveSteps {
    int32_t target = 0; ///< the whole way
    int32_t raw = 0;    ///< to the weighted mean
    int32_t taken = 0;
};

/// A smoothed value and the move that led to it. There was none where nothing is smoothed.
template <typename Value>
struct Smoothed {
    Value value{};
    MoveSteps steps;
};

/// A step too short to count ends on the target. The largest step holds only when it exceeds the smallest.
Smoothed<awb_xy_t> face_awb_v2_step_move(awb_xy_t current, awb_xy_t target, const MoveRule& rule);

/// The same in one dimension, where equal limits fix the step.
Smoothed<int32_t> face_awb_v2_step_move(int32_t current, int32_t target, const MoveRule& rule);

} // namespace awb
