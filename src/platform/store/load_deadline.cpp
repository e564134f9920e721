#include "platform/store/load_deadline.h"

#include <algorithm>

namespace tunevault {
namespace {

using Clock = std::chrono::steady_clock;

/// The deadline of the outermost load under way on this thread; null for none.
thread_local const Clock::time_point* in_force = nullptr;

} // namespace

LoadDeadline::LoadDeadline() : deadline_(Clock::now() + kLoadWaits), outermost_(in_force == nullptr)
{
    if (outermost_)
        in_force = &deadline_;
}

LoadDeadline::~LoadDeadline()
{
    if (outermost_)
        in_force = nullptr;
}

Clock::duration time_left()
{
    if (!in_force)
        return kLoadWaits;
    return std::max(*in_force - Clock::now(), Clock::duration::zero());
}

} // namespace tunevault
