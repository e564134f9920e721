// The predictors' work before the statistics: object weighting and exclusion.
#include <algorithm>

#include "gen2/integrator/integrator.h"
#include "lut/lut_append.h"
#include "lut/lut_edit.h"
#include "runtime/log.h"

namespace awb {
namespace {

float awb2_ig_pb_keep_weight(float object_weight, float membership)
{
    return object_weight > 0 ? 1 - object_weight * membership : 1;
}

class PreStatRun {
public:
    PreStatRun(awb2_ig_state_t& state, const PreStatFrame& frame, awb2_ig_exchange_t& exchange)
        : state_(state), frame_(frame), exchange_(exchange),
          props_(frame.common.props), scene_{frame.common, frame.pool, frame.weights}
    {
    }

    void run()
    {
        start();
        // First the predictors that need detector maps, once for each of those detectors.
        for (size_t level = 0; level <= state_.graph.max_level; ++level) {
            for (const awb2_ig_graph_node_t& node : state_.graph.nodes) {
                if (node.level == level)
                    step(node.ig, true);
            }
        }
        for (uint8_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
            if (done_[ig])
                continue;
            step(ig, false);
            exchange_.excl[ig].strength = awb2_ig_update_exclusion(ig);
        }
    }

private:
    void start()
    {
        state_.run = {};
        frame_.detectors.box_dbg = {};
        frame_.common.props.group_valid[AWB2_PROP_GRP_OD] = true;
        frame_.common.detector_status = {};
        release_all_slots(frame_.common.object_maps);
        for (ObjectWeighting& object : exchange_.objects)
            object.keep_sum = 0;
        exchange_.keep_map.fill(1);
    }

    void step(uint8_t ig, bool has_detector_source)
    {
        const awb2_ig_param_t& param = state_.param.predictors[ig];
        run_needed_detectors(ig);
        const float confidence = param.object.enable || param.exclusion.enable ? advance_confidence(ig) : 0;

        const float weight = param.object.enable ? confidence * param.object.weight_scale : 0;
        exchange_.objects[ig].weight = weight;
        state_.run[ig].object.weight = weight;
        const bool used_property_map = weight != 0 && build_object_map(ig);
        if (has_detector_source || used_property_map)
            awb2_ig_update_weight_map(ig, weight);

        awb2_od_release_slots(frame_.common.object_maps, ig);
        done_[ig] = true;
    }

    float advance_confidence(uint8_t ig)
    {
        return awb2_ig_calc_confidence(state_.param.predictors[ig].conf, state_.hist[ig].pre, frame_.pool, props_,
                                       frame_.speed_mode, state_.run[ig].pre);
    }

    /// Has the maps kept that the detectors of this predictor will make and that it or a later one needs.
    void register_maps(const awb2_ig_graph_node_t& node)
    {
        if (node.edges.empty())
            awb2_od_register_slot(frame_.common.object_maps, node.detector, std::nullopt);
        for (const size_t edge : node.edges) {
            const awb2_ig_graph_node_t& target = state_.graph.nodes[edge];
            if (!target.edges.empty() && !done_[target.ig])
                awb2_od_register_slot(frame_.common.object_maps, target.detector, target.ig);
        }
    }

    void run_needed_detectors(uint8_t ig)
    {
        const DetectorSet& needed = state_.graph.needed[ig];
        if (needed.none())
            return;
        for (const awb2_ig_graph_node_t& node : state_.graph.nodes) {
            if (node.ig == ig)
                register_maps(node);
        }
        fill_registered_slots(frame_.detectors, scene_);
        for (uint8_t detector = 0; detector < AWB2_OD_NUM; ++detector) {
            if (needed[detector] && frame_.common.detector_status[detector] == DetectorStatus::kNotRun)
                awb2_od_run_detector(frame_.detectors, detector, scene_, nullptr);
        }
    }

    /// Null for a property map that is not filled.
    const PbMap* source_map(ObjectSource source)
    {
        if (source.is_detector) {
            detector_map_.fill(0);
            awb2_od_run_detector(frame_.detectors, source.index, scene_, &detector_map_);
            return &detector_map_;
        }
        const awb2_prop_map_t& map = frame_.common.maps[source.index];
        return map.filled ? &map.value : nullptr;
    }

    /// The union of the predictor's sources. Returns whether a property map is among them.
    bool build_object_map(uint8_t ig)
    {
        const auto& ids = state_.param.predictors[ig].object.sources;
        bool used_property_map = false;
        bool empty = true;
        for (size_t i = 0; i < std::size(ids); ++i) {
            const std::optional<ObjectSource> source = awb2_ig_map_source_id(ids[i]);
            if (!source)
                continue;
            state_.run[ig].object.sources[i] = static_cast<uint8_t>(ids[i]);
            const PbMap* map = source_map(*source);
            if (!map)
                continue;
            for (size_t cell = 0; cell < object_map_.size(); ++cell)
                object_map_[cell] = empty ? (*map)[cell] : std::max(object_map_[cell], (*map)[cell]);
            empty = false;
            used_property_map |= !source->is_detector;
        }
        return used_property_map;
    }

    void awb2_ig_update_weight_map(uint8_t ig, float weight)
    {
        const bool simulated = awb_get_is_sim() && weight > 0;
        for (const GridCell cell : frame_.grid) {
            float keep = 0;
            float& least = exchange_.keep_map[cell.index];
            if (has_color(frame_.blocks[cell.y][cell.x])) {
                keep = awb2_ig_pb_keep_weight(weight, object_map_[cell.index]);
                least = std::min(least, keep);
            } else {
                least = 0;
            }
            exchange_.objects[ig].keep_sum += keep;
            if (simulated)
                frame_.simulated_keep_maps[ig].record(frame_.grid, cell, keep);
        }
    }

    /// Moves the predictor's table into place and returns its strength.
    float awb2_ig_update_exclusion(uint8_t ig)
    {
        const awb2_ig_param_t& param = state_.param.predictors[ig];
        if (!param.object.enable && !param.exclusion.enable)
            return 0;
        // The second advance of this estimate, which the tuned smoothing allows for.
        const float confidence = advance_confidence(ig);
        const awb2_ig_exclusion_param_t& exclusion = param.exclusion;
        if (!exclusion.enable)
            return 0;

        awb2_ig_run_t::Exclusion& record = state_.run[ig].exclusion;
        record.prop_yr = exclusion.prop_yr;
        record.prop_xr = exclusion.prop_xr;
        record.yr = prop_value_if_valid(props_, exclusion.prop_yr);
        record.xr = prop_value_if_valid(props_, exclusion.prop_xr);
        const uint16_t table = exchange_.excl[ig].table;
        if (table == 0 || !awb2_prop_is_valid(props_, exclusion.prop_yr) ||
            !awb2_prop_is_valid(props_, exclusion.prop_xr))
            return 0;

        const float x_scale = table_scale(exclusion, exclusion.x_scale_nodes, record.x_scale);
        const float y_scale = table_scale(exclusion, exclusion.y_scale_nodes, record.y_scale);
        awb2_lut_pool_t& pool = frame_.pool;
        awb2_lut_map_2d_curve_keys(pool.main, exclusion.lut, pool.second, table,
                                   [&](float x) { return x * x_scale + record.xr; });
        awb2_lut_map_2d_keys(pool.main, exclusion.lut, pool.second, table,
                             [&](float y) { return y * y_scale + record.yr; });
        record.strength = confidence * exclusion.strength_scale;
        return record.strength;
    }

    /// A graph that gives 0, as one without nodes does, leaves the table its size.
    float table_scale(const awb2_ig_exclusion_param_t& exclusion, std::span<const awb2_ig_node_t> nodes,
                      awb2_ig_graph_dbg_t& record) const
    {
        const ConfidenceGraph graph{nodes, exclusion.scale_group_ops, exclusion.scale_final_op, false};
        if (awb2_ig_eval_conf_graph(graph, frame_.pool, props_, record) == 0)
            record.result = 1;
        return record.result;
    }

    awb2_ig_state_t& state_;
    const PreStatFrame& frame_;
    awb2_ig_exchange_t& exchange_;
    const awb2_prop_store_t& props_;
    const DetectorScene scene_;
    PerPredictor<bool> done_{};
    PbMap detector_map_{};
    PbMap object_map_{}; ///< of the predictor that runs, unless its weight is 0
};

} // namespace

void awb2_ig_set_param(awb2_ig_state_t& state, const awb_integrator_Param& param)
{
    state.graph = build_dependency_graph(param);
    state.param = param;
}

void awb2_ig_copy_exclusion_tables(const awb2_ig_state_t& state, awb2_ig_exchange_t& exchange, awb2_lut_pool_t& pool)
{
    exchange.excl = {};
    for (size_t ig = 0; ig < AWB2_IG_NUM; ++ig) {
        if (const awb2_ig_exclusion_param_t& exclusion = state.param.predictors[ig].exclusion; exclusion.enable)
            exchange.excl[ig].table = awb2_lut_copy_to_set2(pool.main, exclusion.lut, pool.second);
    }
}

void run_integrator_controller_pre_stat(awb2_ig_state_t& state, const PreStatFrame& frame, awb2_ig_exchange_t& exchange)
{
    PreStatRun(state, frame, exchange).run();
}

} // namespace awb
