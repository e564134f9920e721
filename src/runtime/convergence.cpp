#include "runtime/convergence.h"

#include "runtime/gain.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

int32_t squared_difference(uint32_t channel, uint32_t reference, uint32_t shift)
{
    return awb_square(static_cast<int32_t>((channel - reference) << shift));
}

} // namespace

awb_gain_t approach(const awb_gain_t& current, const awb_gain_t& target, int32_t speed, bool min_step)
{
    return per_channel(current, target, [=](int32_t from, int32_t to) {
        const int32_t next = awb_interp_linear(speed, 0, 100, from, to);
        // Rounding alone would stall a few units short of the target.
        return min_step && next == from ? from + awb_clamp(to - from, -1, 1) : next;
    });
}

int32_t gain_distance(const awb_gain_t& gain, const awb_gain_t& reference)
{
    return squared_difference(gain.r, reference.r, 0) + squared_difference(gain.b, reference.b, 0);
}

std::optional<int32_t> awb_gain_diff_pct(const awb_gain_t& gain, const awb_gain_t& reference)
{
    if (reference.r == 0 || reference.b == 0)
        return std::nullopt;
    // The shift is 0 for every real gain. Thresholds have been tuned to that, so it stays.
    return squared_difference(gain.r, reference.r, div_trunc(10u, reference.r)) +
           squared_difference(gain.b, reference.b, div_trunc(10u, reference.b));
}

} // namespace awb
