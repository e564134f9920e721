// What is recorded of each call.
#include <algorithm>
#include <cstring>

#include "chroma_eq/control_ids.h"
#include "debug/control_names.h"
#include "debug/control_plan.h"
#include "debug/recorder.h"
#include "debug/recorder/context.h"
#include "hdrwb/hdrwb.h"
#include "instance/slot.h"

namespace awb {
namespace {

using Param = awb_api_dump_param_t;

/// The kinds that an input and an output are recorded as.
struct Direction {
    awb_api_dump_kind_t buffer;
    awb_api_dump_kind_t value;
};

constexpr Direction kIn{AWB_API_DUMP_KIND_IN_BUF, AWB_API_DUMP_KIND_IN_VAL};
constexpr Direction kOut{AWB_API_DUMP_KIND_OUT_BUF, AWB_API_DUMP_KIND_OUT_VAL};
constexpr Param kCommandOnly{AWB_API_DUMP_KIND_CMD_ONLY};

/// No host has a buffer of 2 GiB. Such a size is a negative or overflowed count, and nothing is read by it.
Param buffer(Direction direction, const void* data, uint64_t size)
{
    return {direction.buffer, size <= INT32_MAX ? data : nullptr, static_cast<uint32_t>(size)};
}

template <typename Record>
Param buffer(Direction direction, const Record* record)
{
    return buffer(direction, record, sizeof(Record));
}

Param scalar(Direction direction, uint32_t value)
{
    return {.kind = direction.value, .value = static_cast<int32_t>(value)};
}

awb_api_dump_rec_state_t state_of(awb_api_dump_phase_t phase)
{
    if (phase == AWB_API_DUMP_PHASE_BEFORE)
        return AWB_API_DUMP_REC_ENTRY;
    return phase == AWB_API_DUMP_PHASE_AFTER ? AWB_API_DUMP_REC_EXIT : AWB_API_DUMP_REC_NONE;
}

/// Calls `write(recorder)` while the sensor is being recorded. Otherwise it costs no more than these tests.
template <typename Write>
awb_result_t when_recording(uint32_t sensor_index, Write write)
{
    const awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    if (!slot || !slot->recorder)
        return E_LIBAWB_NULL_POINTER;
    if (slot->recorder->state != awb_api_dump_ctx_t::kRecording)
        return E_LIBAWB_UNSUPPORT;
    write(*slot->recorder);
    return AWB_OK;
}

/// Records `describe(instance)` as a call of an exported function.
template <typename Describe>
awb_result_t record_call(uint32_t sensor_index, ApiIndex api, Describe describe)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_NULL_POINTER;
    return when_recording(sensor_index, [&](awb_api_dump_ctx_t& recorder) {
        awb_api_dump_dump_all(recorder, 0, kApiNames[api], describe(*inst), inst->debug.request_number);
    });
}

using PathField = std::array<char, 64>;

/// A longer path is cut. The replay has paths of its own.
PathField path_field(const char* path)
{
    PathField field{};
    if (path)
        std::copy_n(path, strnlen(path, field.size()), field.begin());
    return field;
}

/// Only HDR white balance fills it. Hosts state either its size or that of their pointer.
bool is_filled(const awb_inst_t& inst, ControlInput block_grid)
{
    const hdrwb_handle_t* hdr = inst.modules.hdrwb.get();
    const uint32_t size = block_grid_size(inst.window);
    return hdr && hdr->se_cb_stat.size() * sizeof(awb_pb_stat_t) >= size &&
           (block_grid.size == sizeof(void*) || block_grid.size >= size);
}

Param record_param(const awb_inst_t& inst, const RecordPlan& plan, Direction direction, ControlInput record)
{
    switch (plan.form) {
    case RecordPlan::kValue:
        return scalar(direction, kAtLeast<uint32_t>.accepts(record) ? record.zero_extended<uint32_t>() : 0);
    case RecordPlan::kLeading:
        return buffer(direction, record.size >= plan.sound.min ? record.data : nullptr, plan.sound.min);
    case RecordPlan::kBlockGrid:
        return buffer(direction, is_filled(inst, record) ? record.data : nullptr, block_grid_size(inst.window));
    default:
        return buffer(direction, record.data, record.size);
    }
}

/// Writes the parameters of an input or an output from `next` on, and returns where they end.
Param* describe_record(const awb_inst_t& inst, const RecordPlan& plan, Direction direction, ControlInput record,
                       Param* next)
{
    if (plan.form == RecordPlan::kAbsent)
        return next;
    *next++ = record_param(inst, plan, direction, record);
    if (direction.buffer == kOut.buffer && !record.data)
        return next;

    const ControlInput trusted = plan.served.accepts(record) ? record : ControlInput{};
    for (const Pointee& pointee : plan.pointees) {
        const ControlInput holder = pointee.nested ? ControlInput{next[-1].data, next[-1].size} : trusted;
        *next++ = buffer(direction, pointee.address(holder), pointee.extent(holder, inst.window));
    }
    return next;
}

awb_api_dump_param_list_t describe_request(const awb_inst_t& inst, uint32_t id, ControlInput in, ControlOutput out,
                                           awb_api_dump_phase_t phase)
{
    awb_api_dump_param_list_t list{out.data ? state_of(phase) : AWB_API_DUMP_REC_SINGLE};
    const ControlPlan plan = control_plan(id);
    if (plan.support != ControlPlan::kRecorded) {
        AWB_LOG(inst.log, "[%d]Not supported ctrl enum (%d)\n", inst.sensor_index, id);
    } else if (plan.in.form == RecordPlan::kAbsent && plan.out.form == RecordPlan::kAbsent) {
        list.params[0] = kCommandOnly;
    } else {
        Param* next = describe_record(inst, plan.in, kIn, in, list.params.data());
        describe_record(inst, plan.out, kOut, {out.data, out.size}, next);
        // The first parent block is recorded, and for an empty grid the host has room for none.
        if (id == AWB_ALGO_CTRL_GET_PB_STAT && inst.window.grid().num_x * inst.window.grid().num_y == 0)
            list.params[1].data = nullptr;
    }
    return list;
}

} // namespace

awb_result_t awb_api_dump_algo_select(uint32_t sensor_index, ControlInput in, ControlOutput out,
                                      awb_api_dump_phase_t phase)
{
    return when_recording(sensor_index, [&](awb_api_dump_ctx_t& recorder) {
        if (!kExactly<awb_select_input_t>.accepts(in) || !kExactly<uint32_t>.accepts(out))
            return;
        const awb_db_paths_t paths = in.zero_extended<awb_select_input_t>().db_paths;
        const PathField key_map = path_field(paths.key_map);
        const PathField parameters = path_field(paths.parameters);
        const awb_api_dump_param_list_t list{state_of(phase),
                                             {buffer(kIn, in.data, in.size), buffer(kIn, &key_map),
                                              buffer(kIn, &parameters), buffer(kOut, out.data, out.size)}};
        awb_api_dump_dump_all(recorder, 0, kApiNames[kApiSelect], list, 0);
    });
}

awb_result_t awb_api_dump_algo_create(uint32_t sensor_index, awb_api_dump_phase_t phase)
{
    return when_recording(sensor_index, [&](awb_api_dump_ctx_t& recorder) {
        awb_api_dump_dump_all(recorder, 0, kApiNames[kApiCreate], {state_of(phase), {kCommandOnly}}, 0);
    });
}

awb_result_t awb_api_dump_algo_init(uint32_t sensor_index, const awb_init_input_t* in, const awb_init_output_t* out,
                                    awb_api_dump_phase_t phase)
{
    if (!in || !out)
        return E_LIBAWB_NULL_POINTER;
    return record_call(sensor_index, kApiInit, [&](const awb_inst_t&) -> awb_api_dump_param_list_t {
        return {state_of(phase),
                {buffer(kIn, in), buffer(kOut, out), buffer(kOut, out->output), buffer(kOut, out->raw_pregain_h),
                 buffer(kOut, out->raw_pregain_m), buffer(kOut, out->raw_pregain_l)}};
    });
}

awb_result_t awb_api_dump_algo_main(uint32_t sensor_index, const awb_main_input_t* in, const awb_output_t* out,
                                    awb_api_dump_phase_t phase)
{
    if (!in || !out)
        return E_LIBAWB_NULL_POINTER;
    return record_call(sensor_index, kApiMain, [&](const awb_inst_t& inst) -> awb_api_dump_param_list_t {
        return {
            state_of(phase),
            {buffer(kIn, in), buffer(kIn, in->stat, statistics_size(in->line_size, inst.window)), buffer(kOut, out)}};
    });
}

awb_result_t awb_api_dump_algo_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in, ControlOutput out,
                                    awb_api_dump_phase_t phase)
{
    const awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_NULL_POINTER;
    return when_recording(sensor_index, [&](awb_api_dump_ctx_t& recorder) {
        const bool is_before = phase == AWB_API_DUMP_PHASE_BEFORE;
        if (is_before && !out.data)
            return;
        awb_api_dump_dump_all(recorder, std::min<uint32_t>(id, AWB_ALGO_CTRL_MAX_NUM), awb_ctrl_id_name(id),
                              describe_request(*inst, id, in, out, phase), inst->debug.request_number);
        if (id == AWB_ALGO_CTRL_FREE_WORKING_BUF && !is_before)
            awb_api_dump_close(recorder);
    });
}

awb_result_t awb_api_dump_algo_get_stat_ext(uint32_t sensor_index, const awb_main_input_t* in, uint32_t value,
                                            uint32_t width, uint32_t height, const awb_stat_ext_block_t* out,
                                            awb_api_dump_phase_t phase)
{
    if (!in || !out)
        return E_LIBAWB_NULL_POINTER;
    return record_call(sensor_index, kApiGetStatExt, [&](const awb_inst_t&) -> awb_api_dump_param_list_t {
        const uint64_t blocks = std::min<uint64_t>(uint64_t{width} * height, UINT32_MAX);
        return {state_of(phase),
                {buffer(kIn, in), buffer(kIn, in->stat, blocks * sizeof(awb_stat_ext_padded_block_t)),
                 scalar(kIn, value), scalar(kIn, width), scalar(kIn, height), buffer(kOut, out, blocks * sizeof *out)}};
    });
}

awb_result_t awb_api_dump_handle_awb(uint32_t sensor_index)
{
    return record_call(sensor_index, kApiHandleAwb, [](const awb_inst_t& inst) -> awb_api_dump_param_list_t {
        return {AWB_API_DUMP_REC_SINGLE, {buffer(kIn, &inst.debug.handle_info)}};
    });
}

} // namespace awb
