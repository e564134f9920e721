/*
 * Turns a set of small lookup tables over properties into one number. The enabled nodes are looked
 * up and combined within their groups, and the groups that received a value are then combined into
 * the result. For a predictor's confidence that result is limited to [0, 1] and, if the tuning
 * asks for it, smoothed over time with a state that the caller keeps for each confidence. Every
 * step leaves its values in a record for the log and the debug block.
 */
#include "gen2/integrator/confidence_graph.h"

#include <algorithm>
#include <optional>

#include "chroma_eq/frame.h"
#include "gen2/blackboard/common_data.h"
#include "lut/ramp.h"

namespace awb {
namespace {

// An empty optional means that nothing has been combined yet, so the first value is taken as it
// is. Starting from 0 instead would hold every product at 0. An unknown operation keeps the first
// value.
float combine(std::optional<float> so_far, uint8_t op, float value)
{
    if (!so_far)
        return value;
    switch (op) {
    case AWB2_IG_OP_ADD:
        return *so_far + value;
    case AWB2_IG_OP_MUL:
        return *so_far * value;
    case AWB2_IG_OP_MIN:
        return std::min(*so_far, value);
    case AWB2_IG_OP_MAX:
        return std::max(*so_far, value);
    default:
        return *so_far;
    }
}

float evaluate_node(const awb2_ig_node_t& node, const awb2_lut_pool_t& pool, const awb2_prop_store_t& props,
                    GraphNodeRecord& record)
{
    record.value = awb2_ig_lut_by_props(pool, props, node.lut, node.prop_x, node.prop_y);
    record.group = node.group;
    record.prop_x = node.prop_x;
    record.prop_y = node.prop_y;
    record.x = prop_value_if_valid(props, node.prop_x);
    record.y = prop_value_if_valid(props, node.prop_y);
    return record.value;
}

float smooth(const awb2_ig_conf_param_t& param, awb2_ig_conf_state_t& state, bool restart, float confidence)
{
    // A fresh start with some confidence fills the ramp, so the first output is the full value and
    // does not fade in. With alpha 0.25, a ramp of 4 and a start at 0.8, the output is 0.8. If the
    // confidence then drops to 0, the filter gives 0.6, the count falls to 3 and the output is
    // 0.45.
    if (restart || !state.initialised)
        state = {true, confidence > 0 ? param.ramp_length : uint16_t{0}, confidence};

    float filtered = 0;
    if (param.iir_alpha > 0 && param.iir_alpha <= 1) {
        filtered = param.iir_alpha * confidence + (1 - param.iir_alpha) * state.iir_value;
        state.iir_value = filtered;
    }
    // A length of 0 switches the ramp off, and returning here also avoids dividing by it.
    if (param.ramp_length == 0)
        return filtered;

    // A reload may have shortened the ramp under the count.
    const int32_t count = std::clamp<int32_t>(state.ramp_count + (confidence != 0 ? 1 : -1), 0, param.ramp_length);
    state.ramp_count = static_cast<uint16_t>(count);
    return filtered * state.ramp_count / param.ramp_length;
}

} // namespace

float awb2_ig_eval_conf_graph(const ConfidenceGraph& graph, const awb2_lut_pool_t& pool, const awb2_prop_store_t& props,
                              awb2_ig_graph_dbg_t& record)
{
    std::array<std::optional<float>, AWB2_IG_GROUP_NUM> groups;
    for (size_t n = 0; n < graph.nodes.size(); ++n) {
        const awb2_ig_node_t& node = graph.nodes[n];
        if (!node.enable || node.group >= groups.size())
            continue;
        const float value = evaluate_node(node, pool, props, record.nodes[n]);
        groups[node.group] = combine(groups[node.group], graph.group_ops[node.group], value);
    }

    std::optional<float> result;
    // Groups without a value are passed over, because counting them as 0 would pull a product or a
    // minimum to 0. Suppose group 0 multiplies 0.5 and 0.8 to 0.4, and group 2 adds 0.7 and 0.6 to
    // 1.3. With clamping, group 2 counts as 1, and a final minimum gives 0.4.
    for (const std::optional<float>& group : groups) {
        if (group)
            result = combine(result, graph.final_op, graph.clamp_groups ? clamp_confidence(*group) : *group);
    }
    record.final_op = graph.final_op;
    std::copy(graph.group_ops.begin(), graph.group_ops.end(), record.group_ops.begin());
    record.result = result.value_or(0);
    return record.result;
}

float awb2_ig_calc_confidence(const awb2_ig_conf_param_t& param, awb2_ig_conf_state_t& state,
                              const awb2_lut_pool_t& pool, const awb2_prop_store_t& props, uint32_t speed_mode,
                              ConfidenceRecord& record)
{
    const ConfidenceGraph graph{param.nodes, param.group_ops, param.final_op, true};
    // Limited before the smoothing, so the filter remembers only values from 0 to 1. The graph's
    // record keeps the result from before this limit.
    record.value = clamp_confidence(awb2_ig_eval_conf_graph(graph, pool, props, record.graph));
    if (param.temporal_enable)
        record.value = smooth(param, state, speed_mode == AWB_SPEED_MODE_ONE_SHOT, record.value);
    return record.value;
}

} // namespace awb
