// The predictors' runs in the log and in the debug block.
#include "gen2/blackboard/ranking.h"
#include "gen2/integrator/integrator.h"
#include "runtime/fixed_point.h"
#include "runtime/log.h"

namespace awb {
namespace {

/// How long each list may get. On a device they must leave room for the other records.
struct ListLimits {
    // Each limit counts the rows of all predictors together. Since list_runs goes by falling
    // confidence, the less confident ones lose their rows first.
    size_t nodes;
    size_t gains;
    size_t objects;
    size_t sources;
    size_t exclusions;
    size_t scale_nodes;
};

constexpr ListLimits kDeviceLimits{
    .nodes = 144, .gains = 24, .objects = 12, .sources = 12, .exclusions = 8, .scale_nodes = 8};
constexpr ListLimits kSimulationLimits{
    .nodes = 288, .gains = 36, .objects = 36, .sources = 288, .exclusions = 36, .scale_nodes = 288};
// The state must hold at least this many group sums, because the span taken from it at the end is
// cut to this length unchecked.
constexpr size_t kRecordedGroups = 8;

// Maps 0 to 1 onto 0 to 255. A graph's result may lie above 1, as it is recorded before the final
// limit: 1.3 would give 331 and is stored as 255.
uint8_t unit_byte(float value)
{
    return saturate_cast<uint8_t>(value * 255);
}

void log_nodes(const Logger& log, int ig, const awb2_ig_conf_param_t& param, const awb2_ig_graph_dbg_t& graph)
{
    for (int n = 0; n < AWB2_IG_CONF_NODE_NUM; ++n) {
        const GraphNodeRecord& node = graph.nodes[n];
        // The switch is read from the tuning, because a disabled node keeps its old record and
        // cannot be told from an active one by its values.
        if (param.nodes[n].enable)
            AWB_LOG(log, "[IG][%d] lut%d: conf:%.2f, ref1: %.2f, ref2: %.2f\n", ig, n, node.value, node.x, node.y);
    }
}

void log_run(const Logger& log, int ig, const awb2_ig_param_t& param, const awb2_ig_run_t& run)
{
    if (param.gain.enable) {
        AWB_LOG(log, "[IG][%d] gain conf:%.2f\n", ig, run.post.value);
        log_nodes(log, ig, param.conf, run.post.graph);
    }
    // The second confidence serves the object weighting and the exclusion alike, so it is logged
    // if either is enabled.
    if (!param.object.enable && !param.exclusion.enable)
        return;
    AWB_LOG(log, "[IG][%d] exclude conf:%.2f\n", ig, run.pre.value);
    if (param.exclusion.enable)
        AWB_LOG(log, "[IG][%d] exclude table center xr:%.0f, yr:%.0f, x_scale:%.2f, y_scale:%.2f\n", ig,
                run.exclusion.xr, run.exclusion.yr, run.exclusion.x_scale.result, run.exclusion.y_scale.result);
    log_nodes(log, ig, param.conf, run.pre.graph);
}

/// Appends rows to the lists. The first column of each names the predictor and has a byte for each row.
class ListWriter {
public:
    explicit ListWriter(awb2_dbg_info_desc_t& fields)
        : fields_(fields), limits_(awb_get_is_sim() ? kSimulationLimits : kDeviceLimits)
    {
        // Rows are appended and the limits are checked against what a field already holds. Without
        // clearing, the rows of an earlier call would stay and use up the space.
        fields.clear(kDbgConfIg, kDbgFusedIg - kDbgConfIg);
        fields.clear(kDbgExclusionScaleY);
        fields.clear(kDbgScaleNodeIsY);
    }

    /// False when the list is full.
    bool add_confidence(uint8_t ig, const ConfidenceRecord& confidence)
    {
        // Predictions and weightings share this list and its limit. As list_runs adds the
        // predictions first, weightings are the ones left out when it fills up.
        if (!start_row(kDbgConfIg, AWB2_IG_NUM, ig))
            return false;
        add_ops(kDbgConfFinalOp, kDbgConfGroupOps, confidence.graph);
        fields_.append(kDbgConfGraphResult, unit_byte(confidence.graph.result));
        fields_.append(kDbgConfValue, unit_byte(confidence.value));
        for (const GraphNodeRecord& node : confidence.graph.nodes) {
            // The value is tested first because start_row already writes the predictor's byte. The
            // other way round, a skipped node would leave a row with only its first column filled.
            // A full node list does not undo the confidence's own row.
            if (node.value == 0 || !start_row(kDbgNodeIg, limits_.nodes, ig))
                continue;
            fields_.append(kDbgNodeValue, unit_byte(node.value));
            fields_.append(kDbgNodeGroup, node.group);
            fields_.append(kDbgNodePropX, node.prop_x);
            fields_.append(kDbgNodePropY, node.prop_y);
        }
        return true;
    }

    void add_gain(uint8_t ig, const awb2_ig_run_t::Gain& gain)
    {
        if (gain.confidence == 0 || !start_row(kDbgGainIg, limits_.gains, ig))
            return;
        fields_.append(kDbgGainSource, gain.source);
        fields_.append(kDbgGainPropX, gain.prop_x);
        fields_.append(kDbgGainPropY, gain.prop_y);
        // Red and blue are stored in 16 bits, and larger gains stay at the top of that range.
        fields_.append(kDbgGainR, saturate_cast<uint16_t>(gain.r));
        fields_.append(kDbgGainB, saturate_cast<uint16_t>(gain.b));
    }

    void add_object(uint8_t ig, const awb2_ig_run_t::Object& object)
    {
        if (object.weight == 0 || !start_row(kDbgObjectIg, limits_.objects, ig))
            return;
        fields_.append(kDbgObjectWeight, unit_byte(object.weight));
        // The sources go into a list of their own, one row each, tied to the object by the
        // predictor's number. A source of 0 marks an unused slot and takes no row.
        for (const uint8_t source : object.sources) {
            if (source != 0 && start_row(kDbgSourceIg, limits_.sources, ig))
                fields_.append(kDbgSourceId, source);
        }
    }

    void add_exclusion(uint8_t ig, const awb2_ig_run_t::Exclusion& exclusion)
    {
        if (exclusion.strength == 0 || !start_row(kDbgExclusionIg, limits_.exclusions, ig))
            return;
        fields_.append(kDbgExclusionStrength, unit_byte(exclusion.strength));
        fields_.append(kDbgExclusionPropYr, exclusion.prop_yr);
        fields_.append(kDbgExclusionPropXr, exclusion.prop_xr);
        add_ops(kDbgExclusionFinalOp, kDbgExclusionGroupOps, exclusion.x_scale);
        // Unlike the strength, the scales are not squeezed into a byte, since nothing limits them
        // to 1.
        fields_.append(kDbgExclusionScaleX, exclusion.x_scale.result);
        fields_.append(kDbgExclusionScaleY, exclusion.y_scale.result);
        add_scale_nodes(ig, exclusion.x_scale, false);
        add_scale_nodes(ig, exclusion.y_scale, true);
    }

    // Must come after the last row, because the number of bytes depends on the final row count.
    // Bits are rounded up to whole bytes, so 9 rows take 2 bytes and no rows take none.
    void finish()
    {
        fields_.append_bytes(kDbgScaleNodeIsY, bytes_of(is_y_bits_).first((rows(kDbgScaleNodeIg) + 7) / 8));
    }

private:
    size_t rows(DbgField first_column) const { return fields_.content(first_column).size(); }

    // After true, the caller must append one value to every other column of the list. Leaving one
    // out would shift that column against the rest for all later rows.
    bool start_row(DbgField first_column, size_t limit, uint8_t ig)
    {
        if (rows(first_column) >= limit)
            return false;
        fields_.append(first_column, ig);
        return true;
    }

    void add_ops(DbgField final_op, DbgField group_ops, const awb2_ig_graph_dbg_t& graph)
    {
        fields_.append(final_op, graph.final_op);
        // The operations of the groups lie in neighbouring fields, one column for each group,
        // starting from the field given.
        for (size_t group = 0; group < graph.group_ops.size(); ++group)
            fields_.append(nth_field(group_ops, group), graph.group_ops[group]);
    }

    void add_scale_nodes(uint8_t ig, const awb2_ig_graph_dbg_t& graph, bool is_y)
    {
        // A scale graph has fewer nodes than the record has room for, so only the leading records
        // belong to it.
        for (const GraphNodeRecord& node : std::span(graph.nodes).first(AWB2_IG_SCALE_NODE_NUM)) {
            // Read before start_row adds to the list, so this is the index of the new row and not
            // the one after it.
            const size_t row = rows(kDbgScaleNodeIg);
            if (node.value == 0 || !start_row(kDbgScaleNodeIg, limits_.scale_nodes, ig))
                continue;
            fields_.append(kDbgScaleNodeValue, node.value);
            fields_.append(kDbgScaleNodeGroup, node.group);
            fields_.append(kDbgScaleNodePropX, node.prop_x);
            fields_.append(kDbgScaleNodePropY, node.prop_y);
            // One bit for each row tells the scales apart, set for y and left at 0 for x. Row 10
            // goes to byte 1, bit 2, which adds 4 to that byte.
            is_y_bits_[row / 8] |= static_cast<uint8_t>(is_y << row % 8);
        }
    }

    awb2_dbg_info_desc_t& fields_;
    const ListLimits limits_;
    // Sized for the simulation's limit, the larger of the two: 288 rows need 36 bytes. That limit
    // must stay a multiple of 8, or the division would drop the last byte.
    std::array<uint8_t, kSimulationLimits.scale_nodes / 8> is_y_bits_{};
};

/// The predictions first, then the weightings, each by falling confidence.
void list_runs(const PerPredictor<awb2_ig_run_t>& runs, awb2_dbg_info_desc_t& fields)
{
    ListWriter lists(fields);
    for (const uint8_t ig : rank_by<AWB2_IG_NUM>([&](size_t i) { return runs[i].post.value; })) {
        // The gain is added only if its confidence found room, so every row in the gain list has a
        // matching confidence row.
        if (runs[ig].post.value > 0 && lists.add_confidence(ig, runs[ig].post))
            lists.add_gain(ig, runs[ig].gain);
    }
    for (const uint8_t ig : rank_by<AWB2_IG_NUM>([&](size_t i) { return runs[i].pre.value; })) {
        if (runs[ig].pre.value > 0 && lists.add_confidence(ig, runs[ig].pre)) {
            lists.add_object(ig, runs[ig].object);
            lists.add_exclusion(ig, runs[ig].exclusion);
        }
    }
    lists.finish();
}

} // namespace

void awb2_ig_backup_dbg_info(awb2_ig_state_t& state, const PerPredictor<float>& weights, awb2_dbg_info_desc_t& fields)
{
    const Logger log = global_logger();
    // The sums start afresh with each call, or they would grow from frame to frame.
    state.group_sum = {};
    for (int ig = 0; ig < AWB2_IG_NUM; ++ig) {
        const awb2_ig_param_t& param = state.param.predictors[ig];
        if (log.level != 0)
            log_run(log, ig, param, state.run[ig]);
        // A group number beyond the array keeps the predictor out of the sums. Two predictors of
        // group 2 with weights 0.5 and 0.25 give that group 0.75.
        if (param.gain.debug_group < state.group_sum.size())
            state.group_sum[param.gain.debug_group] += weights[ig];
    }
    list_runs(state.run, fields);
    fields.clear(kDbgIgGroupWeights);
    fields.append_bytes(kDbgIgGroupWeights, std::as_bytes(std::span(state.group_sum).first(kRecordedGroups)));
}

} // namespace awb
