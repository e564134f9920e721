/*
 * Computes how fast the gain changes per level between two nodes and adjusts the passage when that
 * change is too small to express or too steep. hdrwb_protect_gain drives it: it takes slopes from
 * the nodes and gains, rescues red or blue slopes that rounded to 0, then limits the steepest
 * channel. Each step edits the same HdrTransition and sets a flag when it acts, and a set flag
 * makes the slopes be computed again at the end. The handle is read but not changed, so the caller
 * has to store the result.
 */
#include "hdrwb/protection.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/fixed_point.h"
#include "runtime/logarithm.h"

namespace awb {
namespace {

/// A slope is the gain's change over this many levels.
constexpr int64_t kSlopeLevels = 4096;

// The values of protection_mode in the tuning; with another value the slopes are not limited.
enum ProtectionMode { kMoveStartNode = 1, kLimitGain = 2, kMoveStopNode = 3 };

// The unsigned difference wraps when the gain falls, and the cast brings the sign back: from 600
// to 512 gives -88.
int64_t rise_of(uint32_t le, uint32_t se)
{
    return static_cast<int32_t>(se - le);
}

awb_slopes_t slopes_over(const HdrTransition& transition, int32_t levels)
{
    // 1 << 22 shifted right by 10 is the 4096 levels of a slope, and the extra 10 bits keep
    // precision in the division. A rise of 100 over 1024 levels gives 100 * 4096 >> 10 = 400.
    const int64_t per_level = div_trunc(1 << 22, levels);
    const auto slope = [=](uint32_t le, uint32_t se) {
        const int64_t rise = rise_of(le, se);
        // The magnitude is shifted and the sign put back afterwards, so falling gains round
        // towards 0 as rising ones do. Shifting a negative number would round it away from 0.
        const int64_t magnitude = std::abs(rise) * per_level >> 10;
        return static_cast<int32_t>(rise < 0 ? -magnitude : magnitude);
    };
    const awb_gain_t& le = transition.le_gain;
    const awb_gain_t& se = transition.se_gain;
    return {slope(le.r, se.r), slope(le.g, se.g), slope(le.b, se.b)};
}

/// A single exposure has no levels beyond 12 bits.
void move_stop_node(const hdrwb_handle_t& handle, HdrNodes& nodes, int64_t levels_from_start)
{
    const auto stop = static_cast<int32_t>(nodes.start + levels_from_start);
    // With a single exposure the stop node is held between its old place and the 12-bit maximum.
    // Otherwise it may move either way.
    nodes.stop = handle.se_hdr_en ? awb_clamp(stop, nodes.stop, kMax12Bit) : stop;
}

void keep_slopes_from_zero(const hdrwb_handle_t& handle, HdrTransition& transition)
{
    // Gives the size of a change that rounded to slope 0, or 0 if nothing was lost. Equal gains
    // have a true slope of 0 and do not count.
    const auto lost = [](int32_t slope, uint32_t le, uint32_t se) {
        return slope == 0 ? std::abs(rise_of(le, se)) : 0;
    };
    const int64_t r = lost(transition.slopes.r, transition.le_gain.r, transition.se_gain.r);
    const int64_t b = lost(transition.slopes.b, transition.le_gain.b, transition.se_gain.b);
    if (r == 0 && b == 0)
        return;
    const int32_t old_stop = transition.nodes.stop;
    // A slope of 1 needs at most 4096 levels per unit of rise. If both channels were lost, the
    // smaller rise sets the tighter distance; if one was, the other is 0 and the maximum picks the
    // lost one. A rise of 2 asks for 8192 levels.
    move_stop_node(handle, transition.nodes, kSlopeLevels * (r != 0 && b != 0 ? std::min(r, b) : std::max(r, b)));
    AWB_LOG(handle.log, "[%d]HDR SE slope minimum protect,original stop = %d new stop = %d", handle.sensor_index,
            old_stop, transition.nodes.stop);
    transition.flags |= kSlopeKeptFromZero;
}

/// The channel that changes fastest.
struct Steepest {
    bool is_maximum; ///< it has the largest slope, not the smallest
    int64_t slope;
    int64_t difference; ///< of its two gains

    /// The levels over which it changes at the slope `limit`.
    int64_t levels_at(int64_t limit) const { return div_trunc(difference * kSlopeLevels, limit); }
};

// Compares by magnitude but keeps the sign: slopes 300, 0 and -500 give the minimum, -500, and the
// blue channel. If channels share that slope, red goes before blue and blue before green.
Steepest steepest_channel(const HdrTransition& transition)
{
    const auto [r, g, b] = transition.slopes;
    const int64_t largest = std::max({r, g, b});
    const int64_t smallest = std::min({r, g, b});
    const bool is_maximum = std::abs(largest) >= std::abs(smallest);
    const int64_t slope = is_maximum ? largest : smallest;
    const auto channel = slope == r ? &awb_gain_t::r : slope == b ? &awb_gain_t::b : &awb_gain_t::g;
    return {is_maximum, slope, std::abs(rise_of(transition.le_gain.*channel, transition.se_gain.*channel))};
}

void limit_gain(const hdrwb_handle_t& handle, HdrTransition& transition, const Steepest& steepest, int64_t limit)
{
    const char* const side = steepest.is_maximum ? "maximum" : "minimum";
    awb_gain_t& se = transition.se_gain;
    AWB_LOG(handle.log, "[%d]HDR protect_2 limiit in positive %s,original SE gain %d %d %d", handle.sensor_index, side,
            AWB_RGB(se));
    // Scales each rise by the same factor, so the channels keep their proportions and the nodes
    // stay put. From 512 to 912 with a steepest slope of 1600 and a limit of 800, the new gain is
    // 512 + 400 * 800 / 1600 = 712.
    const auto limited = [&](int32_t slope, uint32_t le, uint32_t gain) {
        return slope == 0 ? gain
                          : static_cast<uint32_t>(le + div_trunc(rise_of(le, gain) * limit, std::abs(steepest.slope)));
    };
    const awb_gain_t& le = transition.le_gain;
    const awb_slopes_t& slopes = transition.slopes;
    se = {limited(slopes.r, le.r, se.r), limited(slopes.g, le.g, se.g), limited(slopes.b, le.b, se.b)};
    AWB_LOG(handle.log, "[%d]HDR protect_2 limiit in positive %s,new SE gain %d %d %d", handle.sensor_index, side,
            AWB_RGB(se));
}

void spread_nodes(const hdrwb_handle_t& handle, HdrNodes& nodes, const Steepest& steepest, int64_t limit)
{
    const char* const side = steepest.is_maximum ? "positive maximum" : "negative minimum";
    const HdrNodes old = nodes;
    if (handle.tuning.hdrconfig.protection_mode == kMoveStopNode) {
        move_stop_node(handle, nodes, steepest.levels_at(limit));
        AWB_LOG(handle.log, "[%d]HDR protect_3 limiit in %s,original stop = %d new stop = %d", handle.sensor_index,
                side, old.stop, nodes.stop);
    } else {
        // The start node moves down but not below 0. A difference of 400 at limit 800 needs 2048
        // levels; with the stop at 1500 the start ends at 0 and the slope stays above the limit.
        nodes.start = awb_clamp(static_cast<int32_t>(nodes.stop - steepest.levels_at(limit)), 0, nodes.start);
        AWB_LOG(handle.log, "[%d]HDR protect_1 limiit in %s,original start = %d new start = %d", handle.sensor_index,
                side, old.start, nodes.start);
    }
}

// Shifted nodes change the slopes by the inverse of the ratio, so the limit follows: at 200
// percent the nodes lie twice as far apart and a limit of 800 becomes 400.
int64_t slope_limit(const hdrwb_handle_t& handle)
{
    const int32_t limit = handle.tuning.hdrconfig.slope_limit;
    return handle.frame.hdr_mode == kHdrModeAiShifted ? div_trunc(limit * 100, handle.ai_shift_ratio) : limit;
}

void limit_slopes(const hdrwb_handle_t& handle, HdrTransition& transition)
{
    const Steepest steepest = steepest_channel(transition);
    const int64_t limit = slope_limit(handle);
    if (std::abs(steepest.slope) <= limit)
        return;
    const int mode = handle.tuning.hdrconfig.protection_mode;
    if (mode == kLimitGain)
        limit_gain(handle, transition, steepest, limit);
    else if ((mode == kMoveStartNode || mode == kMoveStopNode) && steepest.is_maximum == (steepest.slope > 0))
        spread_nodes(handle, transition.nodes, steepest, limit);
    else
        return;
    transition.flags |= kSlopeLimited;
}

} // namespace

HdrTransition hdrwb_protect_gain(const hdrwb_handle_t& handle, HdrTransition transition)
{
    // A reference into `transition`, so the distances below follow the nodes as the two steps move
    // them.
    const HdrNodes& nodes = transition.nodes;
    if (nodes.start == nodes.stop)
        AWB_LOG(handle.test_log(), "[Error][%d]HDR  start node = stop node", handle.sensor_index);
    transition.slopes = slopes_over(transition, nodes.stop - nodes.start);
    keep_slopes_from_zero(handle, transition);
    limit_slopes(handle, transition);
    // The first slopes stand if neither step acted. Otherwise they no longer match the nodes or
    // gains and are taken anew, with equal nodes counted as one level apart.
    if (transition.flags != 0)
        transition.slopes = slopes_over(transition, nodes.stop != nodes.start ? nodes.stop - nodes.start : 1);
    return transition;
}

} // namespace awb
