/*
 * Works out from the tuning which detectors each predictor needs and how the predictors that use
 * detector maps depend on each other. It first collects the detectors behind the properties and
 * object sources that a predictor reads. Each pair of a predictor and a detector it uses as an
 * object becomes a node, and edges lead to the nodes whose detector the predictor's graphs read.
 * Last, every node gets its level from its edges.
 */
#include "gen2/integrator/dependency_graph.h"

#include <algorithm>
#include <span>

namespace awb {
namespace {

DetectorSet detectors_behind(std::initializer_list<awb2_prop_id_t> ids)
{
    DetectorSet detectors;
    for (const awb2_prop_id_t id : ids) {
        // The detector properties come in runs of AWB2_OD_NUM, one entry for each detector, so the
        // remainder of the offset is the detector. An offset of AWB2_OD_NUM + 3 belongs to
        // detector 3. Other properties need no detector.
        if (id >= AWB2_PROP_OD_CONF && id < AWB2_PROP_OD_END)
            detectors.set((id - AWB2_PROP_OD_CONF) % AWB2_OD_NUM);
    }
    return detectors;
}

/// A node that is switched off counts as well: its detectors run, so that their properties are shown in the debug
/// fields and the summary whatever the node's state.
DetectorSet detectors_behind(std::span<const awb2_ig_node_t> nodes)
{
    DetectorSet detectors;
    for (const awb2_ig_node_t& node : nodes)
        detectors |= detectors_behind({node.prop_x, node.prop_y});
    return detectors;
}

// The confidence nodes count for every predictor, but the scale nodes only while the exclusion is
// enabled.
DetectorSet read_by_graphs(const awb2_ig_param_t& ig)
{
    DetectorSet detectors = detectors_behind(ig.conf.nodes);
    if (ig.exclusion.enable)
        detectors |= detectors_behind(ig.exclusion.x_scale_nodes) | detectors_behind(ig.exclusion.y_scale_nodes);
    return detectors;
}

// These detectors are needed as well but lead to no edges, because the linking looks only at
// read_by_graphs.
DetectorSet read_directly(const awb2_ig_param_t& ig)
{
    DetectorSet detectors;
    if (ig.gain.enable)
        detectors |= detectors_behind({ig.gain.prop_x, ig.gain.prop_y});
    if (ig.exclusion.enable)
        detectors |= detectors_behind({ig.exclusion.prop_yr, ig.exclusion.prop_xr});
    return detectors;
}

DetectorSet used_as_objects(const awb2_ig_param_t& ig)
{
    DetectorSet detectors;
    // A set keeps a detector named in two slots from becoming two nodes. It throws for an index of
    // AWB2_OD_NUM or more, so the detector ids must end before that.
    for (const uint16_t id : ig.object.sources) {
        const std::optional<ObjectSource> source = awb2_ig_map_source_id(id);
        if (ig.object.enable && source && source->is_detector)
            detectors.set(source->index);
    }
    return detectors;
}

/// Gives `parent` an edge to every node of `detector`.
void awb2_curve_link_children(std::span<const awb2_ig_graph_node_t> nodes, size_t detector,
                              awb2_ig_graph_node_t& parent)
{
    for (size_t target = 0; target < nodes.size(); ++target) {
        if (nodes[target].detector == detector)
            parent.edges.push_front(target);
    }
}

void awb2_ig_graph_levels(DependencyGraph& graph)
{
    for (size_t index = 0; index < graph.nodes.size(); ++index) {
        awb2_ig_graph_node_t& node = graph.nodes[index];
        // The level is a plain count of edges and not the length of a path. A node that reads its
        // own detector has an edge to itself, which is left out: node 0 with edges to 0, 1 and 2
        // gets level 2.
        node.level =
            std::count_if(node.edges.begin(), node.edges.end(), [&](size_t target) { return target != index; });
        graph.max_level = std::max(graph.max_level, node.level);
    }
}

} // namespace

// The ids form three ranges: property maps, then detectors, then the skin map as a single id.
// AWB2_IG_SOURCE_DETECTOR + 3 means detector 3, while AWB2_IG_SOURCE_DETECTOR itself falls between
// the ranges and names nothing.
std::optional<ObjectSource> awb2_ig_map_source_id(uint16_t id)
{
    if (id == AWB2_IG_SOURCE_SKIN)
        return ObjectSource{false, AWB2_MAP_SKIN};
    if (id > AWB2_IG_SOURCE_DETECTOR && id < AWB2_IG_SOURCE_SKIN)
        return ObjectSource{true, static_cast<uint8_t>(id - AWB2_IG_SOURCE_DETECTOR)};
    if (id > AWB2_MAP_ZERO && id < AWB2_IG_SOURCE_DETECTOR)
        return ObjectSource{false, static_cast<uint8_t>(id)};
    return std::nullopt;
}

DependencyGraph build_dependency_graph(const awb_integrator_Param& param)
{
    DependencyGraph graph;
    for (uint8_t index = 0; index < AWB2_IG_NUM; ++index) {
        const awb2_ig_param_t& ig = param.predictors[index];
        const DetectorSet objects = used_as_objects(ig);
        graph.needed[index] = read_by_graphs(ig) | read_directly(ig) | objects;
        for (uint8_t detector = 0; detector < AWB2_OD_NUM; ++detector) {
            if (objects[detector])
                graph.nodes.push_back({index, detector});
        }
    }
    // Linking needs a second pass, because edges are indices into the finished list and may lead
    // to nodes of later predictors.
    for (awb2_ig_graph_node_t& node : graph.nodes) {
        const DetectorSet read = read_by_graphs(param.predictors[node.ig]);
        for (size_t detector = 0; detector < AWB2_OD_NUM; ++detector) {
            if (read[detector])
                awb2_curve_link_children(graph.nodes, detector, node);
        }
    }
    awb2_ig_graph_levels(graph);
    return graph;
}

} // namespace awb
