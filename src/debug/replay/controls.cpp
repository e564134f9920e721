// The replay of a control request: its records are checked against the plan and made to point into this process.
#include <algorithm>
#include <cstring>

#include "chroma_eq/chroma_eq.h"
#include "debug/replay/call.h"
#include "debug/replay/comparison.h"
#include "instance/slot.h"

namespace awb {
namespace {

/// A record and the buffers that it points to, in the order of its plan.
using Params = std::span<ReplayBuffer>;

size_t param_count(const RecordPlan& plan)
{
    return plan.form == RecordPlan::kAbsent ? 0 : 1 + plan.pointees.size();
}

Params input_params(const ControlPlan& plan, ReplayList& list)
{
    return Params(list.data).first(param_count(plan.in));
}

Params output_params(const ControlPlan& plan, ReplayList& list)
{
    return Params(list.data).subspan(param_count(plan.in), param_count(plan.out));
}

ControlOutput record_of(Params params)
{
    return params.empty() ? ControlOutput{} : ControlOutput{params[0].data(), params[0].size()};
}

/// What points to `params[1 + index]`.
const ReplayBuffer& holder_of(const RecordPlan& plan, Params params, size_t index)
{
    return params[plan.pointees[index].nested ? index : 0];
}

bool agree(const ReplayList& entry, const ReplayList& exit)
{
    return entry.kinds == exit.kinds &&
           std::equal(entry.data.begin(), entry.data.end(), exit.data.begin(),
                      [](const ReplayBuffer& left, const ReplayBuffer& right) { return left.size() == right.size(); });
}

/// Whether the record has a sound size, and each buffer the size that the record states for it.
bool fits(const RecordPlan& plan, Params params, const StatWindow& window, bool exactly)
{
    if (params.empty())
        return true;
    if (plan.form == RecordPlan::kBlockGrid)
        return params[0].size() == block_grid_size(window);
    if (!plan.sound.accepts(params[0].view()))
        return false;
    for (size_t index = 0; index < plan.pointees.size(); ++index) {
        const Pointee& pointee = plan.pointees[index];
        const uint64_t stated = pointee.extent(holder_of(plan, params, index).view(), window);
        const uint32_t size = params[1 + index].size();
        if (pointee.may_be_longer && !exactly ? size < stated : size != stated)
            return false;
    }
    return true;
}

bool fits(const ControlPlan& plan, RecordedCall& call, const StatWindow& window)
{
    const bool has_in = plan.in.form != RecordPlan::kAbsent;
    const bool has_out = plan.out.form != RecordPlan::kAbsent;
    return (has_out ? call.is_paired() : !has_in || call.is_single()) &&
           fits(plan.in, input_params(plan, call.entry), window, false) &&
           fits(plan.out, output_params(plan, call.entry), window, false) &&
           fits(plan.out, output_params(plan, call.exit), window, true);
}

/// Whether a buffer that the library keeps has another size than at its first use.
bool outgrows_kept(const awb_api_test_ctx_t& context, const RecordPlan& plan, Params params)
{
    for (size_t index = 0; index < plan.pointees.size(); ++index) {
        const Pointee& pointee = plan.pointees[index];
        if (pointee.kept == Kept::kNone || !pointee.address(params[0].view()))
            continue;
        const ReplayBuffer& kept = context.kept[static_cast<size_t>(pointee.kept)];
        if (kept && kept.size() != params[1 + index].size())
            return true;
    }
    return false;
}

/// Puts `data` where the library may use it as long and as far as it does, and gives that place. Null without memory.
void* house(awb_api_test_ctx_t& context, const Pointee& pointee, ReplayBuffer& data)
{
    if (pointee.kept == Kept::kNone && pointee.room <= data.size())
        return data.data();
    const ReplayBuffer source = std::move(data);
    data = {};
    ReplayBuffer& home = pointee.kept == Kept::kNone ? data : context.kept[static_cast<size_t>(pointee.kept)];
    if (!home)
        home = ReplayBuffer(source.size(), pointee.room);
    if (home && source)
        std::memcpy(home.data(), source.data(), source.size());
    return home.data();
}

/// Aims the record at the replayed buffers. A pointer that was null stays so. False without memory.
bool link(awb_api_test_ctx_t& context, const RecordPlan& plan, Params params)
{
    for (size_t index = 0; index < plan.pointees.size(); ++index) {
        const Pointee& pointee = plan.pointees[index];
        const ReplayBuffer& holder = holder_of(plan, params, index);
        if (!pointee.address(holder.view()))
            continue;
        if (!params[1 + index]) // the line lacks a buffer that is stated to be empty
            params[1 + index] = ReplayBuffer(0);
        const void* data = house(context, pointee, params[1 + index]);
        if (!data)
            return false;
        pointee.aim(holder.data(), data);
    }
    return true;
}

/// Replaces the functions and paths in an input, which were the recording process's. `init` is room for a full record.
ControlOutput localise(const awb_api_test_ctx_t& context, uint32_t id, ControlOutput in, awb_init_param_t& init)
{
    switch (id) {
    case AWB_ALGO_CTRL_SET_PARAM:
        in.as<awb_init_input_t>().printers = context.printers();
        break;
    case AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION:
        in.size -= in.size % sizeof(awb_print_fn); // half a function would be a wild one
        in.write(context.functions);
        break;
    case AWB_ALGO_CTRL_INIT:
        init = ControlInput{in.data, in.size}.zero_extended<awb_init_param_t>();
        init.db_paths = context.db_paths();
        return output_of(init);
    case AWB_ALGO_CTRL_SET_DB_PATH:
        in.write(context.db_paths());
        break;
    default:
        break;
    }
    return in;
}

ReplayCode call_and_compare(const awb_api_test_ctx_t& context, const RecordedCall& call, ControlOutput in,
                            ControlOutput out, ControlOutput expected)
{
    if (const awb_result_t result = awb_algo_ctrl(call.sensor_index, call.id, in.data, in.size, out.data, out.size))
        awb_api_test_log(context, "algo return error(%s): %u\n", call.api_name, result);
    const ReplayCode verdict =
        awb_api_test_compare_ctrl(context, call.id, {out.data, out.size}, {expected.data, expected.size});
    if (verdict != AWB_API_TEST_SKIP)
        awb_api_test_log(context, "test result(%s): %s\n", call.api_name, verdict_word(verdict));
    return verdict;
}

ReplayCode skip(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    awb_api_test_log(context, "Skip comparison, %s\n", call.api_name);
    return AWB_API_TEST_SKIP;
}

ReplayCode judge_misfit(const awb_api_test_ctx_t& context, RecordedCall& call)
{
    switch (call.id) {
    case AWB_ALGO_CTRL_GET_DBG_INFO: // recorded by a library with other debug blocks
        return skip(context, call);
    case AWB_ALGO_CTRL_CAL_AWB_INFO:
        return call_and_compare(context, call, {}, {}, record_of(call.exit.data));
    default:
        return kReplayWrongSize;
    }
}

ReplayCode judge_resized(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    if (call.id != AWB_ALGO_CTRL_SET_HLS_BUF)
        return kReplayWrongSize;
    awb_api_test_log(context, "wrong buffer size, %s\n", call.api_name);
    return AWB_API_TEST_ERROR;
}

ReplayCode replay_request(awb_api_test_ctx_t& context, RecordedCall& call, const StatWindow& window)
{
    const ControlPlan plan = control_plan(call.id);
    if (plan.support == ControlPlan::kSkipped)
        return skip(context, call);
    if (!fits(plan, call, window))
        return judge_misfit(context, call);

    const Params in = input_params(plan, call.entry);
    const Params out = output_params(plan, call.entry);
    const Params expected = output_params(plan, call.exit);
    if (outgrows_kept(context, plan.in, in))
        return judge_resized(context, call);
    if (!link(context, plan.in, in) || !link(context, plan.out, out) || !link(context, plan.out, expected))
        return kReplayNoMemory;

    awb_init_param_t init{};
    return call_and_compare(context, call, localise(context, call.id, record_of(in), init), record_of(out),
                            record_of(expected));
}

} // namespace

awb_result_t set_test_mode(uint32_t sensor_index, uint32_t on)
{
    return awb_algo_ctrl(sensor_index, AWB_ALGO_CTRL_SET_TEST_MODE, &on, sizeof on, nullptr, 0);
}

ReplayCode awb_api_test_algo_ctrl(awb_api_test_ctx_t& context, RecordedCall& call)
{
    const awb_inst_t* inst = awb_get_inst(call.sensor_index);
    if (!inst)
        return kReplayMissing;
    if (call.is_paired() && !agree(call.entry, call.exit))
        return kReplayMismatch;

    const ReplayCode code = replay_request(context, call, inst->window);
    if (call.id == AWB_ALGO_CTRL_FREE_WORKING_BUF)
        set_test_mode(call.sensor_index, 0);
    return code;
}

} // namespace awb
