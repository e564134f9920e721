// The small graphs of LUTs from which a predictor gets its confidence and its exclusion table its scales.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen2/integrator.h"
#include "lut/lut_pool.h"
#include "lut/prop_store.h"

namespace awb {

struct GraphNodeRecord {
    float value;
    uint8_t group;
    awb2_prop_id_t prop_x;
    awb2_prop_id_t prop_y;
    float x; ///< 0 while the property is not valid
    float y;
};

/// How an evaluation came about. Disabled nodes leave their records as they were.
struct awb2_ig_graph_dbg_t {
    uint8_t final_op;
    std::array<uint8_t, AWB2_IG_GROUP_NUM> group_ops;
    float result;
    std::array<GraphNodeRecord, AWB2_IG_CONF_NODE_NUM> nodes;
};
AWB_ASSERT_SIZE(awb2_ig_graph_dbg_t, 172);

struct ConfidenceRecord {
    float value; ///< limited and smoothed
    awb2_ig_graph_dbg_t graph;
};

/// What the smoothing of one confidence remembers.
struct awb2_ig_conf_state_t {
    bool initialised = false;
    uint16_t ramp_count = 0;
    float iir_value = 0;
};

struct ConfidenceGraph {
    std::span<const awb2_ig_node_t> nodes; ///< no more than a record has
    std::span<const uint8_t, AWB2_IG_GROUP_NUM> group_ops;
    uint8_t final_op;
    bool clamp_groups; ///< limit each group to [0, 1] before the groups are combined
};

/// 0 without an enabled node.
float awb2_ig_eval_conf_graph(const ConfidenceGraph& graph, const awb2_lut_pool_t& pool, const awb2_prop_store_t& props,
                              awb2_ig_graph_dbg_t& record);

/// A predictor's confidence. Every call advances the smoothing; speed mode 0 starts it afresh.
float awb2_ig_calc_confidence(const awb2_ig_conf_param_t& param, awb2_ig_conf_state_t& state,
                              const awb2_lut_pool_t& pool, const awb2_prop_store_t& props, uint32_t speed_mode,
                              ConfidenceRecord& record);

} // namespace awb
