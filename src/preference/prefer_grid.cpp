/*
 * Averages tuned red and blue factors from the nodes near a point, weighted by inverse distance.
 * prefer_color_v20_prepare works out what depends on the tuning alone, and its plan fits just that
 * tuning. prefV2_blk_idx finds the cell of a point, which the query carries into
 * evaluate_prefer_grid. There the grid nodes are collected first and the extra points after them.
 * A node that the point sits on settles the result; otherwise the nodes are weighed and averaged.
 */
#include "preference/prefer_grid.h"

#include <algorithm>

#include "runtime/geometry.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

constexpr int32_t kLastRow = AWB_PREFER_GRID_ROWS - 1;
constexpr int32_t kLastLine = AWB_PREFER_GRID_LINES - 1;
// The fixed-point scale of the weights. Squared distances are capped just below it, so with an
// inverse_square_weight of 1 the farthest outer node still gets 2097152 / 2097151, which rounds to
// 1 and not to 0.
constexpr int32_t kWeightScale = 1 << 21;
constexpr int32_t kCellCorners = 4;

/// The used entries of a tuned table, whatever its count claims.
template <size_t N>
std::span<const int32_t> used(const int32_t (&table)[N], int32_t count)
{
    return {table, static_cast<size_t>(std::clamp<int32_t>(count, 0, N))};
}

int32_t zone_between_rows(const awb_prefer_row_t& left, const awb_prefer_row_t& right, awb_xy_t point)
{
    for (int32_t line = 0; line <= kLastLine; ++line) {
        if (awb_point_side(point, {left.x, left.y[line]}, {right.x, right.y[line]}) > 0)
            return line - 1;
    }
    return kLastLine;
}

/// The last line is not consulted here, so the two lowest zones are one.
int32_t zone_beyond_rows(const awb_prefer_row_t& edge, awb_xy_t point)
{
    for (int32_t line = 0; line < kLastLine; ++line) {
        if (point.y > edge.y[line])
            return line - 1;
    }
    return kLastLine;
}

/// Nodes of the grid, both ends included.
struct NodeRange {
    awb_bounds_t rows;
    awb_bounds_t lines;

    /// The corners of the cell at `position`, and `margin` more nodes to every side.
    static NodeRange around(GridPosition position, int32_t margin)
    {
        const auto span = [margin](int32_t index, int32_t last) {
            // Row 4 gives 4 to 5 with margin 0, and 3 to 6 with margin 1. Past an edge both ends
            // can clamp to one node: -1 with margin 0 gives 0 to 0, so such a cell has fewer than
            // four corners.
            return awb_bounds_t{std::clamp(index - margin, 0, last), std::clamp(index + 1 + margin, 0, last)};
        };
        return {span(position.row, kLastRow), span(position.zone, kLastLine)};
    }

    bool has_node(int32_t row, int32_t line) const
    {
        return row >= rows.low && row <= rows.high && line >= lines.low && line <= lines.high;
    }

    bool encloses(GridPosition cell) const
    {
        // Two opposite corners are enough, as the range is a rectangle. A cell outside the grid
        // has a corner before the first or past the last node, so it is never enclosed.
        return has_node(cell.row, cell.zone) && has_node(cell.row + 1, cell.zone + 1);
    }
};

/// Reads one node after the other. A node with an empty curve takes that curve's factors from the node before it.
class FactorReader {
public:
    explicit FactorReader(const PreferQuery& query) : light_value_(query.light_value), weight_(query.assist_weight) {}

    awb_rb_factor_t read(const awb_prefer_base_curve_t& base, const awb_prefer_assist_curve_t& assist)
    {
        // Base and assist are carried separately, so a node may renew one and inherit the other.
        // This makes the order of reads part of the result. Until a first filled curve the factor
        // is 1.0.
        update(base_, base);
        update(assist_, assist);
        return {blend(base_.r, assist_.r), blend(base_.b, assist_.b)};
    }

private:
    void update(awb_rb_factor_t& factor, const auto& curve) const
    {
        const auto keys = used(curve.lv, curve.count);
        if (!keys.empty())
            factor = {awb_interp_curve(light_value_, keys, used(curve.r, curve.count)),
                      awb_interp_curve(light_value_, keys, used(curve.b, curve.count))};
    }

    int32_t blend(int32_t base, int32_t assist) const
    {
        // With weight 25, a base of 400 and an assist of 800 give 500.
        return awb_div_round(base * (100 - weight_) + assist * weight_, 100);
    }

    int32_t light_value_;
    int32_t weight_;
    awb_rb_factor_t base_ = kUnityFactor;
    awb_rb_factor_t assist_ = kUnityFactor;
};

void add_grid_nodes(PreferGridResult& result, const awb_prefercolorv20_Param& tuning, const PreferQuery& query)
{
    const NodeRange cell = NodeRange::around(query.position, 0);
    // At most 4 rows by 4 lines, with the cell's corners as the inner 2 by 2. Clamping at an edge
    // leaves fewer.
    const NodeRange near = NodeRange::around(query.position, 1);
    FactorReader reader(query);
    for (int32_t index = near.rows.low; index <= near.rows.high; ++index) {
        const awb_prefer_row_t& row = tuning.rows[index];
        for (int32_t line = near.lines.low; line <= near.lines.high; ++line)
            result.storage[result.node_count++] = {.xy = {row.x, row.y[line]},
                                                   .factor = reader.read(row.base[line], row.assist[line]),
                                                   .in_cell = cell.has_node(index, line)};
    }
}

/// The cell's lines may slope, so its height is taken over all the rows near it.
bool cell_holds(const awb_prefercolorv20_Param& tuning, GridPosition position, awb_xy_t point)
{
    const NodeRange cell = NodeRange::around(position, 0);
    const awb_bounds_t rows = NodeRange::around(position, 1).rows;
    constexpr int32_t kBeyondAnyRow = 10000; // an empty range to start from: tuned rows lie well inside it
    awb_bounds_t y{kBeyondAnyRow, -kBeyondAnyRow};
    // Line numbers grow downwards, so lines.high supplies the lowest y and lines.low the highest.
    for (int32_t row = rows.low; row <= rows.high; ++row)
        y = {std::min(y.low, tuning.rows[row].y[cell.lines.high]),
             std::max(y.high, tuning.rows[row].y[cell.lines.low])};
    return point.x >= tuning.rows[cell.rows.low].x && point.x <= tuning.rows[cell.rows.high].x && point.y >= y.low &&
           point.y <= y.high;
}

void add_extra_points(PreferGridResult& result, const awb_prefercolorv20_Param& tuning, const PreferGridPlan& plan,
                      const PreferQuery& query)
{
    const NodeRange near = NodeRange::around(query.position, 1);
    // A fresh reader starts at 1.0 again, so the grid's last factors do not reach the extra
    // points. A point that is skipped below is not read and passes nothing on.
    FactorReader reader(query);
    for (int32_t index = 0; index < plan.extra_point_count; ++index) {
        const awb_prefer_point_t& point = tuning.extra_points[index];
        if (near.encloses(plan.extra_positions[index]))
            result.storage[result.node_count++] = {.xy = point.xy,
                                                   .factor = reader.read(point.base, point.assist),
                                                   .is_extra = true,
                                                   .in_cell = cell_holds(tuning, query.position, point.xy)};
    }
}

/// In 64 bits, or a far node could wrap to 0 and pass for an exact hit.
int32_t squared_distance(const awb_prefercolorv20_Param& tuning, awb_xy_t a, awb_xy_t b)
{
    const awb_xy_t offset = a - b;
    const int64_t sum =
        int64_t{tuning.x_weight} * awb_square(offset.x) + int64_t{tuning.y_weight} * awb_square(offset.y);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kWeightScale - 1));
}

/// Ends the list at the first node that `point` sits on, if any, and gives that node the whole say.
bool take_exact_hit(PreferGridResult& result, const awb_prefercolorv20_Param& tuning, awb_xy_t point)
{
    // This has to run before the weighing, which divides by the squared distance. If x_weight is 0
    // the distance ignores x, and a node with the same y counts as a hit.
    for (int32_t index = 0; index < result.node_count; ++index) {
        PreferNode& node = result.storage[index];
        if (squared_distance(tuning, point, node.xy) == 0) {
            node.share = 100;
            result.factor = node.factor;
            result.node_count = index + 1;
            return true;
        }
    }
    return false;
}

void weigh_nodes(std::span<PreferNode> nodes, const awb_prefercolorv20_Param& tuning, const PreferGridPlan& plan,
                 const PreferQuery& query)
{
    const auto is_corner = [](const PreferNode& node) { return node.in_cell && !node.is_extra; };
    // At the edge of the grid a cell lacks corners. The first node then stands in for them, as tunings expect.
    const bool lacks_corners = std::count_if(nodes.begin(), nodes.end(), is_corner) < kCellCorners;
    for (PreferNode& node : nodes) {
        const bool stands_in = query.pad_edge_cell && lacks_corners && &node == &nodes.front();
        // An extra point inside the cell still gets the outer weights, since it is no corner. At a
        // squared distance of 400 with both tuned weights 1, an outer node gets 2097152 / 400 +
        // 1448 / 20, which is 5243 + 72 = 5315.
        const DistanceWeights weights = is_corner(node) || stands_in ? plan.cell : plan.outer;
        const int32_t squared = squared_distance(tuning, query.point, node.xy);
        const int32_t distance = tuning.inverse_weight != 0 ? awb_isqrt(squared) : 0;
        node.weight = awb_div_round(weights.inverse_square, squared) + awb_div_round(weights.inverse, distance);
    }
}

awb_rb_factor_t average_nodes(std::span<PreferNode> nodes)
{
    // A weight times a factor can pass 32 bits, hence the wide sums. Shares are rounded one by one
    // and need not add up to 100: three equal nodes get 33 each.
    int64_t total = 0;
    int64_t r = 0;
    int64_t b = 0;
    for (const PreferNode& node : nodes) {
        total += node.weight;
        r += int64_t{node.weight} * node.factor.r;
        b += int64_t{node.weight} * node.factor.b;
    }
    const auto per_weight = [total](int64_t sum) { return static_cast<int32_t>(awb_div_round64(sum, total)); };
    for (PreferNode& node : nodes)
        node.share = per_weight(int64_t{100} * node.weight);
    return {per_weight(r), per_weight(b)};
}

DistanceWeights distance_weights(const awb_prefercolorv20_Param& tuning, int32_t numerator, int32_t denominator)
{
    const auto scaled = [=](int32_t weight) { return awb_div_round(numerator * weight * kWeightScale, denominator); };
    return {awb_isqrt(scaled(tuning.inverse_weight)), scaled(tuning.inverse_square_weight)};
}

} // namespace

GridPosition prefV2_blk_idx(const awb_prefercolorv20_Param& tuning, awb_xy_t point)
{
    int32_t row = -1;
    // Relies on the ascending X of the rows. A point exactly at a row's X belongs to that row, and
    // one left of row 0 keeps -1.
    while (row < kLastRow && point.x >= tuning.rows[row + 1].x)
        ++row;
    // Out here there is no second row to draw a line to, so the edge row alone decides the zone.
    if (row < 0 || row == kLastRow)
        return {row, zone_beyond_rows(tuning.rows[std::max(row, 0)], point)};
    return {row, zone_between_rows(tuning.rows[row], tuning.rows[row + 1], point)};
}

PreferGridPlan prefer_color_v20_prepare(const awb_prefercolorv20_Param& tuning)
{
    PreferGridPlan plan;
    // Values of enable other than 1 count as off. With both axis weights 0 each distance would be
    // 0 and the first node would win. evaluate_prefer_grid does not look at this flag, so that is
    // up to its caller.
    plan.enable = tuning.enable == 1 && tuning.cell_numerator != 0 && tuning.cell_denominator != 0 &&
                  (tuning.x_weight != 0 || tuning.y_weight != 0);
    plan.extra_point_count = std::clamp<int32_t>(tuning.extra_point_count, 0, AWB_PREFER_EXTRA_POINTS);
    for (int32_t index = 0; index < plan.extra_point_count; ++index)
        plan.extra_positions[index] = prefV2_blk_idx(tuning, tuning.extra_points[index].xy);
    plan.cell = distance_weights(tuning, tuning.cell_numerator, tuning.cell_denominator);
    plan.outer = distance_weights(tuning, 1, 1);
    return plan;
}

AssistWeight prefer_color_v20_ast_wt(const awb_prefercolorv20_Param& tuning, const std::array<float, 3>& sources)
{
    const auto term = [&](size_t index) { return sources[index] * static_cast<float>(tuning.coefficient[index]); };
    // Terms of 10 and 4 give 6, and a third term of 3 turns that into 2 when the division is on.
    int32_t value = saturate_cast<int32_t>(term(0) - term(1));
    if (tuning.divide_by_third != 0)
        value = awb_div_round(value, saturate_cast<int32_t>(term(2)));
    const int32_t weight = awb_interp_curve(value, used(tuning.assist_value, tuning.assist_count),
                                            used(tuning.assist_weight, tuning.assist_count));
    // FactorReader splits 100 between base and assist by this weight, so a value outside 0 to 100
    // would give one of them a negative part.
    return {value, std::clamp(weight, 0, 100)};
}

PreferGridResult evaluate_prefer_grid(const awb_prefercolorv20_Param& tuning, const PreferGridPlan& plan,
                                      const PreferQuery& query)
{
    PreferGridResult result;
    // The grid nodes go in first: weigh_nodes may count the front node as a corner, and that must
    // not be an extra point.
    add_grid_nodes(result, tuning, query);
    if (query.with_extra_points)
        add_extra_points(result, tuning, plan, query);
    if (!take_exact_hit(result, tuning, query.point)) {
        weigh_nodes(result.nodes(), tuning, plan, query);
        result.factor = average_nodes(result.nodes());
    }
    return result;
}

} // namespace awb
