// The tools' entry that reports what the stages of the last estimate did.
#include <algorithm>
#include <span>

#include "api/util/preference_report.h"
#include "api/util/util_if.h"
#include "assists/sun/sun_assist.h"
#include "core/control_row.h"
#include "gen2/state.h"
#include "instance/slot.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

// The sun assist is asked by sensor index and not through the instance's second-generation
// modules, so this report also works where those are missing.
SunAssistSummary summarise_sun_assist(const awb_inst_t& inst)
{
    sa_extra_info_t info;
    sa_ctrl(inst.sensor_index, SA_CTRL_GET_EXTRA_INFO, {}, output_of(info));

    SunAssistSummary summary{};
    for (size_t i = 0; i < info.colors.size(); ++i) {
        const sa_extra_color_info_t& result = info.color_results[i];
        summary.colors.enabled[i] = info.colors[i].mode != 0;
        // One weight above 0 is enough: gain 0, P2 0 and daylight 5 still make the area active.
        // Enabled and active are separate, so a tool can tell an area that is switched on from one
        // that had an effect.
        summary.colors.active[i] = result.gain_weight > 0 || result.p2_weight > 0 || result.daylight_weight > 0;
        summary.colors.boxes[i] = info.colors[i].box;
    }
    for (size_t i = 0; i < info.windows.size(); ++i) {
        summary.windows.enabled[i] = info.windows[i].enable != 0;
        summary.windows.active[i] = info.window_results[i].strength > 0;
        summary.windows.boxes[i] = info.windows[i].box;
    }
    return summary;
}

// Gives a view into the property store, not a copy. A group past the table gives an empty span,
// whose data pointer is null and whose size is 0, so callers can use the result without checking
// the group themselves.
std::span<const float> values_of(const awb2_prop_store_t& props, size_t group)
{
    if (group >= kPropGroupSizes.size())
        return {};
    // Starts and sizes are looked up with the same group number, so both tables must keep the same
    // order.
    return std::span(props.values).subspan(kPropGroupStarts[group], kPropGroupSizes[group]);
}

// Writes straight into the caller's record instead of returning one by value, which keeps these
// 10800 bytes off the stack. The table must therefore demand the exact size.
void report_detectors(const awb_inst_t& inst, DetectorReport& report)
{
    const awb2_only_part_t& gen2 = *inst.modules.gen2;
    report.boxes = gen2.detectors.box_dbg;
    report.param = gen2.detectors.param;
    const auto properties = values_of(gen2.common.props, AWB2_PROP_GRP_OD);
    // The destination is declared with the same entry of kPropGroupSizes that values_of uses for
    // the length, so the copy fills it exactly.
    std::copy(properties.begin(), properties.end(), report.properties.begin());
}

void report_integrator(const awb_inst_t& inst, IntegratorReport& report)
{
    const awb2_ig_state_t& integrator = inst.modules.gen2->integrator;
    report.param = integrator.param;
    report.run = integrator.run;
    report.group_sum = integrator.group_sum;
    // Cleared because the record belongs to the caller, and its old bytes would otherwise come
    // back as if they were part of the report.
    report.reserved = {};
}

// Joins two sources for one cell: the colour sums come from the second generation's maps, the
// count and the light from the parent blocks. Both must stem from the same estimate for the mean
// to make sense.
InvertedBlock inverted_block(const awb_inst_t& inst, GridCell cell)
{
    // The maps are addressed by the cell's index, the parent grid by row and column, and the
    // output of report_inverted_blocks by the packed position. The three must not be exchanged.
    const auto sum_of = [&](size_t map) { return inst.modules.gen2->common.maps[map].value[cell.index]; };
    const Rgb sum{round_cast<int32_t>(sum_of(AWB2_MAP_SUM_R)), round_cast<int32_t>(sum_of(AWB2_MAP_SUM_G)),
                  round_cast<int32_t>(sum_of(AWB2_MAP_SUM_B))};
    const awb_pb_stat_t& block = inst.parent_blocks.grid[cell.y][cell.x];
    // The mean is the sum over 16 times the count, which takes off four bits: a sum of 320000 over
    // 100 pixels gives 320000 / 1600 = 200.
    return {.point = awb_rgb_to_xy_norm(sum, inst.rotation()),
            .mean = per_channel(sum, [&](int32_t channel) { return awb_div_round(channel, block.count * 16); }),
            .count = static_cast<uint16_t>(block.count),
            .light = static_cast<uint16_t>(block.light)};
}

// The output record is itself the request: the tool fills in its pointers beforehand, and the
// results go through them, not into the record. The blocks need room for columns times rows
// entries.
void report_inverted_blocks(const awb_inst_t& inst, const InvertedBlocksRequest& request)
{
    // All three are tested before the first write, so a tool never gets blocks without the grid
    // size that is needed to read them.
    if (!request.blocks || !request.columns || !request.rows)
        return;
    const GridSize grid = inst.modules.gen2->common.grid;
    for (const GridCell cell : grid)
        request.blocks[cell.packed] = inverted_block(inst, cell);
    *request.columns = static_cast<float>(grid.columns());
    *request.rows = static_cast<float>(grid.rows());
}

PreferenceReport report_preference(const awb_inst_t& inst)
{
    return get_prefpx_dbg_info(inst.modules.gen2->prefpx);
}

// The record is returned by value. Members without an initialiser start at zero, so the candidates
// after the last one used are zero too.
FusionReport report_fusion(const awb_inst_t& inst)
{
    const gain_px_state_t& state = inst.modules.gen2->gainpx;
    FusionReport report{.gain = nearest_gain(state.result.rgain, state.result.bgain), .confidence = state.result.conf};
    // The count serves as the write position and ends as the number of candidates. It relies on
    // starting at 0 from the initialisation above.
    for (const gain_px_module_t& entry : state.entries.items())
        report.candidates[report.count++] = {nearest_gain(entry.rgain, entry.bgain), entry.id, entry.level, entry.conf};
    return report;
}

// The grid is the one in the statistics processor's own configuration, not the common one that
// report_inverted_blocks uses. Only the first columns times rows blocks are written here; a 4 by 3
// grid fills entries 0 to 11.
void report_statistics(const awb_inst_t& inst, StatisticsReport& report)
{
    const awb2_statpx_state_t& state = inst.modules.gen2->statpx;
    report.columns = state.config.grid.columns();
    report.rows = state.config.grid.rows();
    for (const GridCell cell : state.config.grid)
        report.blocks[cell.packed] = inst.parent_blocks.grid[cell.y][cell.x];
    report.gain = state.output.gain;
    report.point = state.output.point;
    report.available_percent = round_cast<int32_t>(state.output.available_ratio);
}

// The table only asks for the input to be present, not for its exact size, which is why the id is
// read zero-extended.
awb_result_t report_prop_value(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    out.write(awb2_prop_get_value(inst.modules.gen2->common.props, in.zero_extended<awb2_prop_id_t>()));
    return AWB_OK;
}

// The flag is written as one byte, to match the size that the table demands for this id.
awb_result_t report_prop_valid(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    out.write(uint8_t{awb2_prop_is_valid(inst.modules.gen2->common.props, in.zero_extended<awb2_prop_id_t>())});
    return AWB_OK;
}

// Hands out a pointer into the store, so the tool sees later changes to the values as well. An
// unknown group is no error: the answer is AWB_OK with a null pointer and a count of 0.
awb_result_t report_prop_group(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const auto values = values_of(inst.modules.gen2->common.props, in.zero_extended<uint32_t>());
    out.write(PropertyGroupView{values.data(), static_cast<uint32_t>(values.size())});
    return AWB_OK;
}

constexpr auto kDetectorRefusal =
    AWB_REFUSAL("[%d][AWB_ALGO_DBG_CTRL_GET_GEN2_OD_DBG_INFO] output size incorrect\n", sensor_index);

// Each row holds the id, the function, the demand on the input size, the demand on the output size
// and the message for a refusal. Functions that return their record are wrapped in getter, those
// that write into the caller's in filler, and the property reports take the raw input and output
// themselves.
constexpr Control kReports[] = {
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN1_AISA_EXTRA_INFO, getter<summarise_sun_assist>, kAnySize, kPresent,
     AWB_REFUSAL("[%d][AWB_ALGO_UTIL_DBG_CTRL_GET_GEN1_AISA_EXTRA_INFO] output size incorrect. %d, %d\n", sensor_index,
                 out.size, kSizeOf<SunAssistSummary>)},
    {AWB_ALGO_DBG_CTRL_GET_GEN2_OD_DBG_INFO, filler<report_detectors>, kAnySize, kExactly<DetectorReport>,
     kDetectorRefusal},
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_IG_DBG_INFO, filler<report_integrator>, kAnySize, kExactly<IntegratorReport>,
     kDetectorRefusal},
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_ILLUM_INV_PB_STAT, filler<report_inverted_blocks>, kAnySize,
     kExactly<InvertedBlocksRequest>,
     AWB_REFUSAL("[%d][AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_ILLUM_INV_PB_STAT] output size incorrect. %d, %d\n",
                 sensor_index, out.size, kSizeOf<InvertedBlocksRequest>)},
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PREFPX_DBG_INFO, getter<report_preference>, kAnySize, kExactly<PreferenceReport>,
     AWB_REFUSAL("[%d][AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PREFPX_DBG_INFO] output size incorrect. %d, %d\n", sensor_index,
                 out.size, kSizeOf<PreferenceReport>)},
    {AWB_ALGO_DBG_CTRL_GET_GEN2_GAIN_PX_DBG_INFO, getter<report_fusion>, kAnySize, kExactly<FusionReport>,
     AWB_REFUSAL("[%d][AWB_ALGO_DBG_CTRL_GET_GEN2_GAIN_PX_DBG_INFO] output size incorrect\n", sensor_index)},
    {AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALUE, report_prop_value, kPresent, kExactly<float>,
     AWB_REFUSAL("[%d][AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALUE] in/output size incorrect\n", sensor_index)},
    {AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALID, report_prop_valid, kPresent, kExactly<uint8_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_DBG_CTRL_GET_GEN2_PROP_VALID] in/output size incorrect\n", sensor_index)},
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_STAT_PX_DBG_INFO, filler<report_statistics>, kAnySize, kExactly<StatisticsReport>,
     AWB_REFUSAL("[%d][AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_STAT_PX_DBG_INFO] output size incorrect\n", sensor_index)},
    {AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PROP_MAP, report_prop_group, kPresent, kExactly<PropertyGroupView>,
     AWB_REFUSAL("[%d][AWB_ALGO_UTIL_DBG_CTRL_GET_GEN2_PROP_MAP]  in/output size incorrect\n", sensor_index)},
};

} // namespace

// Finds the row for the id, makes sure that the modules it reads exist, and leaves the size checks
// and the call to serve_checked.
awb_result_t awb_algo_util_dbg_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out)
{
    awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_INVALID_INSTANCE;
    AWB_LOG(inst->log, "[%d][%s] Ctrl(%d), in_sz(%d), out_sz(%d)\n", sensor_index, __func__, id, in.size, out.size);

    const auto report =
        std::find_if(std::begin(kReports), std::end(kReports), [id](const Control& row) { return row.id == id; });
    // The other reports dereference the second generation's modules without a test of their own,
    // so this must be settled before any of them runs. A new report that does without those
    // modules has to be excepted here too.
    const bool needs_gen2 = id != AWB_ALGO_UTIL_DBG_CTRL_GET_GEN1_AISA_EXTRA_INFO;
    // An unknown id and a known one that lacks its generation get the same answer.
    if (report == std::end(kReports) || (needs_gen2 && !inst->modules.gen2)) {
        AWB_LOG(inst->log, "[%d]Not supported debug-ctrl enum (%d)\n", sensor_index, id);
        return E_LIBAWB_INVALID_PARAM;
    }
    return serve_checked(*report, *inst, in, out);
}

} // namespace awb
