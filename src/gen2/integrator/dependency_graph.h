// Which detectors each predictor needs, and in which order the predictors that need their maps run.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <forward_list>
#include <optional>
#include <vector>

#include "chroma_eq/tuning/gen2/integrator.h"

namespace awb {

struct ObjectSource {
    bool is_detector;
    uint8_t index; ///< of the detector or the property map
};

/// Nothing for an id that names no source. Neither map 0 nor detector 0 can be one.
std::optional<ObjectSource> awb2_ig_map_source_id(uint16_t id);

/// A predictor's need for the map of a detector.
struct awb2_ig_graph_node_t {
    uint8_t ig = 0;
    uint8_t detector = 0;
    /// To the nodes whose detector this predictor's confidence reads: running it for its properties makes their map.
    std::forward_list<size_t> edges;
    size_t level = 0; ///< the edges that lead to other nodes
};

using DetectorSet = std::bitset<AWB2_OD_NUM>;

struct DependencyGraph {
    std::array<DetectorSet, AWB2_IG_NUM> needed{}; ///< by each predictor, for their properties or their map
    std::vector<awb2_ig_graph_node_t> nodes;
    size_t max_level = 0;
};

/// It depends on the tuning alone.
DependencyGraph build_dependency_graph(const awb_integrator_Param& param);

} // namespace awb
