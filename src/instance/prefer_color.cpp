/*
 * Copies a preference result into the fixed-size trace.
 */
#include "instance/prefer_color.h"

namespace awb {

void record_prefer_trace(awb_prefer_trace_t& trace, awb_xy_t point, const PreferGridResult& result)
{
    static_assert(PreferGridResult::kMaxNodes <= AWB_PREFER_TRACE_NODES);
    trace.point = point;
    awb_prefer_trace_node_t* entry = trace.nodes;
    // Entries beyond the last node keep their earlier contents. Green is always the unit gain.
    for (const PreferNode& node : result.nodes())
        *entry++ = {node.xy, node.weight, node.share, make_gain(node.factor.r, AWB_GAIN_UNIT, node.factor.b)};
}

} // namespace awb
