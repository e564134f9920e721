// Prefer colour 2.0: factors tuned at the nodes of a grid over the XY domain, averaged by inverse distance.
//
// The grid has ten rows of ascending X. Four lines run through each row's nodes, from the top down, and divide the
// plane into zones.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen1.h"
#include "preference/class_shift.h"

namespace awb {

struct GridPosition {
    int32_t row = 0;  ///< the last row at or left of the point, -1 when there is none
    int32_t zone = 0; ///< the last line at or above the point, likewise
};

GridPosition prefV2_blk_idx(const awb_prefercolorv20_Param& tuning, awb_xy_t point);

/// A node at the distance d weighs inverse / d + inverse_square / d^2.
struct DistanceWeights {
    int32_t inverse = 0;
    int32_t inverse_square = 0;
};

/// What follows from the tuning alone.
struct PreferGridPlan {
    bool enable = false;
    int32_t extra_point_count = 0;
    std::array<GridPosition, AWB_PREFER_EXTRA_POINTS> extra_positions{};
    DistanceWeights cell; ///< of the nodes at the corners of the cell that holds the point
    DistanceWeights outer;
};

PreferGridPlan prefer_color_v20_prepare(const awb_prefercolorv20_Param& tuning);

struct AssistWeight {
    int32_t value = 0;
    int32_t weight = 0; ///< percent of the nodes' assist curves against their base curves
};

/// `sources` are the readings that the tuning names.
AssistWeight prefer_color_v20_ast_wt(const awb_prefercolorv20_Param& tuning, const std::array<float, 3>& sources);

/// The point to evaluate, with its cell and what else decides its factors.
struct PreferQuery {
    awb_xy_t point{};
    GridPosition position;
    int32_t light_value = 0;
    int32_t assist_weight = 0;
    bool with_extra_points = true;
    bool pad_edge_cell = true; ///< a cell at the edge of the grid lacks corners; the first node counts as one
};

/// A node or extra point that took part, and its say in the result.
struct PreferNode {
    awb_xy_t xy{};
    awb_rb_factor_t factor = kUnityFactor;
    bool is_extra = false;
    bool in_cell = false;
    int32_t weight = 0;
    int32_t share = 0; ///< percent of all weights
};

struct PreferGridResult {
    /// Four rows of nodes around the point, and every extra point.
    static constexpr int32_t kMaxNodes = 4 * AWB_PREFER_GRID_LINES + AWB_PREFER_EXTRA_POINTS;

    awb_rb_factor_t factor = kUnityFactor;
    std::array<PreferNode, kMaxNodes> storage{};
    int32_t node_count = 0;

    /// The nodes that took part: the grid's row by row, then the extra points.
    std::span<const PreferNode> nodes() const { return std::span(storage).first(node_count); }
    std::span<PreferNode> nodes() { return std::span(storage).first(node_count); }
};

PreferGridResult evaluate_prefer_grid(const awb_prefercolorv20_Param& tuning, const PreferGridPlan& plan,
                                      const PreferQuery& query);

} // namespace awb
