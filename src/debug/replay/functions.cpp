// The replay of the exported functions other than awb_algo_ctrl.
#include <algorithm>
#include <cstring>
#include <memory>

#include "chroma_eq/chroma_eq.h"
#include "debug/replay/call.h"
#include "debug/replay/comparison.h"
#include "instance/printers.h"
#include "instance/slot.h"

namespace awb {
namespace {

/// A record of full size that starts with the recorded bytes. The larger ones do not belong on the stack.
template <typename Record>
std::unique_ptr<Record> copy_of(const ReplayBuffer& buffer)
{
    // make_unique value-initializes the record, so whatever the buffer does not cover stays zero.
    // A longer buffer is cut at the size of the record.
    auto record = std::make_unique<Record>();
    if (buffer)
        std::memcpy(record.get(), buffer.data(), std::min<size_t>(buffer.size(), sizeof(Record)));
    return record;
}

uint32_t value_of(const ReplayBuffer& buffer)
{
    return buffer.view().zero_extended<uint32_t>();
}

// The recording is used only for the sensor index here: the verdict rests on the returned status,
// and no data is compared.
ReplayCode awb_api_test_algo_create(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    if (awb_algo_create(call.sensor_index) == AWB_OK)
        return AWB_API_TEST_PASS;
    awb_api_test_log(context, "[%s][%d]awb algo create failed\n", __func__, 867);
    return kReplayCallFailed;
}

// Passes if the platform that the call writes equals the one in the exit record. The status that
// awb_algo_select returns plays no part.
ReplayCode awb_api_test_algo_select(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    enum { kInput = 0, kPlatform = 3 };
    const ReplayBuffer& expected = call.exit.data[kPlatform];
    // Shorter records are accepted and extended below; longer ones would not fit the types.
    if (call.entry.data[kInput].size() > sizeof(awb_select_input_t) || expected.size() > sizeof(uint32_t))
        return kReplayWrongSize;

    auto input = call.entry.data[kInput].view().zero_extended<awb_select_input_t>();
    // The database paths come from the context of this replay and replace whatever the recording
    // holds.
    input.db_paths = context.db_paths();
    // Starts at 0, so a call that writes no platform is compared as 0.
    uint32_t platform = 0;
    awb_algo_select(call.sensor_index, &input, sizeof input, &platform, sizeof platform);
    return platform == value_of(expected) ? AWB_API_TEST_PASS : AWB_API_TEST_FAIL;
}

/// The buffer in place of what `recorded` pointed to. Null if that was null, or the buffer has another size.
template <typename Record>
Record* in_place_of(const Record* recorded, const ReplayBuffer& buffer)
{
    // The recorded pointer is an address from the recorded process. It is only tested for null,
    // never followed. The exact size makes sure that a whole Record can be written through the
    // result.
    return recorded && buffer.size() == sizeof(Record) ? static_cast<Record*>(buffer.data()) : nullptr;
}

// Positions in the parameter list. The record at kInitOutput holds four pointers, and the four
// positions after it hold what they pointed to.
enum InitParam { kInitInput, kInitOutput, kFirstFrame, kPregainH, kPregainM, kPregainL };

// Rebuilds the output record with pointers into the buffers of `list`. It owns nothing, so the
// list must outlive it, and what is written through it lands in those buffers.
awb_init_output_t init_output_of(const ReplayList& list)
{
    const auto recorded = list.data[kInitOutput].view().zero_extended<awb_init_output_t>();
    return {in_place_of(recorded.output, list.data[kFirstFrame]),
            in_place_of(recorded.raw_pregain_h, list.data[kPregainH]),
            in_place_of(recorded.raw_pregain_m, list.data[kPregainM]),
            in_place_of(recorded.raw_pregain_l, list.data[kPregainL])};
}

// Runs the call on the entry's buffers, which it overwrites, and then compares them with the
// exit's buffers. The status of awb_algo_init is not part of the verdict.
ReplayCode awb_api_test_algo_init(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    constexpr size_t kSizes[] = {sizeof(awb_init_input_t), sizeof(awb_init_output_t), sizeof(awb_output_t),
                                 sizeof(awb_gain_t),       sizeof(awb_gain_t),        sizeof(awb_gain_t)};
    // All six entry buffers must have their exact size before the input is cast below. Exit
    // buffers are not tested here: in_place_of gives null for one of another size.
    if (!std::equal(std::begin(kSizes), std::end(kSizes), call.entry.data.begin(),
                    [](size_t size, const ReplayBuffer& buffer) { return buffer.size() == size; }))
        return kReplayWrongSize;

    auto& input = *static_cast<awb_init_input_t*>(call.entry.data[kInitInput].data());
    // Written straight into the recorded input, so that the replayed call prints through the
    // context.
    input.printers = context.printers();
    awb_init_output_t output = init_output_of(call.entry);
    awb_algo_init(call.sensor_index, &input, &output);

    // Built from the exit's own pointers and buffers. An output counts as expected only if it was
    // not null in the exit record either.
    const awb_init_output_t expected = init_output_of(call.exit);
    const bool same = same_bytes(output.output, expected.output, sizeof(awb_output_t)) &&
                      same_bytes(output.raw_pregain_h, expected.raw_pregain_h, sizeof(awb_gain_t)) &&
                      same_bytes(output.raw_pregain_m, expected.raw_pregain_m, sizeof(awb_gain_t)) &&
                      same_bytes(output.raw_pregain_l, expected.raw_pregain_l, sizeof(awb_gain_t));
    return same ? AWB_API_TEST_PASS : AWB_API_TEST_FAIL;
}

// Replays one frame on the instance of the recorded sensor, which must exist already. Its result
// depends on the state that earlier calls left there, so frames have to be replayed in their
// recorded order.
ReplayCode awb_api_test_algo_main(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    enum { kInput, kStatistics, kOutput };
    const awb_inst_t* inst = awb_get_inst(call.sensor_index);
    if (!inst)
        return kReplayMissing;
    const auto& entry = call.entry.data;
    // Extended before the size test, because that test needs line_size to work out how large the
    // statistics must be.
    auto input = entry[kInput].view().zero_extended<awb_main_input_t>();
    // Input and output may be shorter than their types, but not longer. The statistics must match
    // exactly the size that follows from the line size and the instance's window.
    if (entry[kInput].size() > sizeof input || entry[kOutput].size() > sizeof(awb_output_t) ||
        call.exit.data[kOutput].size() > sizeof(awb_output_t) ||
        entry[kStatistics].size() != statistics_size(input.line_size, inst->window))
        return kReplayWrongSize;

    input.stat = nullptr; // only statistics that were posted are replayed
    // awb_algo_main is not told the size of the output, so it gets a full record even where the
    // recorded one is shorter. The recorded bytes are kept at its start.
    const auto output = copy_of<awb_output_t>(entry[kOutput]);
    awb_algo_main(call.sensor_index, &input, output.get());

    // A frame that failed has no exit record. It had to run all the same, for the state that it leaves.
    const ReplayCode verdict = call.is_paired()
                                   ? compare_frame(context, *output, *copy_of<awb_output_t>(call.exit.data[kOutput]))
                                   : AWB_API_TEST_SKIP;
    awb_api_test_log(context, "test result(awb_algo_main): %s\n", verdict_word(verdict));
    return verdict;
}

// Rebuilds the extended statistics from recorded blocks and compares the result byte for byte. The
// call writes into the entry's output buffer, so that buffer's recorded content is lost.
ReplayCode awb_api_test_algo_get_stat_ext(const RecordedCall& call)
{
    enum { kInput, kStatistics, kValue, kWidth, kHeight, kOutput };
    const auto& entry = call.entry.data;
    const uint32_t width = value_of(entry[kWidth]);
    const uint32_t height = value_of(entry[kHeight]);
    // Multiplied in 64 bits, as 65536 by 65536 would wrap to 0 in 32 bits and match an empty
    // output. The cap makes it 4294967295 and leaves room for the multiplications by the block
    // sizes below.
    const uint64_t blocks = std::min<uint64_t>(uint64_t{width} * height, UINT32_MAX);
    const ReplayBuffer& output = entry[kOutput];
    // The output must have exactly the size of the blocks, while the statistics may be longer than
    // needed. Both casts below rely on this test.
    if (entry[kInput].size() != sizeof(awb_main_input_t) || output.size() != blocks * sizeof(awb_stat_ext_block_t) ||
        entry[kStatistics].size() < blocks * sizeof(awb_stat_ext_padded_block_t))
        return kReplayWrongSize;

    const awb_stat_ext_source_t source{static_cast<const awb_stat_ext_padded_block_t*>(entry[kStatistics].data())};
    awb_algo_get_stat_ext(&source, value_of(entry[kValue]), static_cast<int32_t>(width), static_cast<int32_t>(height),
                          static_cast<awb_stat_ext_block_t*>(output.data()));
    const ReplayBuffer& expected = call.exit.data[kOutput];
    // The sizes are compared first, so that same_bytes reads no further than either buffer
    // reaches.
    const bool same = expected.size() == output.size() && same_bytes(output.data(), expected.data(), output.size());
    return same ? AWB_API_TEST_PASS : AWB_API_TEST_FAIL;
}

// Copies the state that the snapshot carries into the instance, so that the frames that follow
// start from the recorded values. State that is not assigned here keeps what the replay has given
// it.
void restore(awb_inst_t& inst, const awb_handle_info_t& snapshot)
{
    inst.frame.light_value = snapshot.light_value;
    // The recorded total has a place only in an instance with the gen1 module.
    if (inst.modules.gen1)
        inst.light_prob.total = snapshot.neutral_pb_total;
    inst.common.asd_d65_gain = snapshot.asd_d65_gain;
    inst.common.asd_cwf_gain = snapshot.asd_cwf_gain;
    inst.gains.last_output = snapshot.output_gain;
    inst.gains.stable = snapshot.stable;
    inst.gains.cct_info = snapshot.cct_info; // it has the colour temperature too
    inst.common.spatial_points[AWB_SPAT_TEMPORAL] = snapshot.daylight_point;
}

// Calls no recorded function. It brings an existing instance to the recorded state, connects it to
// the context's functions and turns on test mode, so it has to come before the frames that depend
// on that state.
ReplayCode awb_api_test_handle_awb(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    awb_inst_t* inst = awb_get_inst(call.sensor_index);
    const ControlInput snapshot = call.entry.data[0].view();
    if (!inst)
        return kReplayMissing;
    if (!snapshot.data)
        return kReplayNoData;
    // A longer snapshot is accepted; the bytes after awb_handle_info_t are not used.
    if (snapshot.size < sizeof(awb_handle_info_t))
        return kReplayWrongSize;

    restore(*inst, snapshot.as<awb_handle_info_t>());
    awb_cmn_set_ext_func(*inst, context.functions);
    awb_cmn_set_log_type(*inst, 0);
    return set_test_mode(call.sensor_index, 1) == AWB_OK ? AWB_API_TEST_PASS : kReplayCallFailed;
}

// Chooses the replay by the recorded name. A name without a replay of its own runs nothing and
// gives kReplayOk.
ReplayCode replay_function(const awb_api_test_ctx_t& context, const RecordedCall& call)
{
    switch (api_index_of(call.api_name)) {
    case kApiHandleAwb:
        return awb_api_test_handle_awb(context, call);
    case kApiGetStatExt:
        return awb_api_test_algo_get_stat_ext(call);
    case kApiInit:
        return awb_api_test_algo_init(context, call);
    case kApiMain:
        return awb_api_test_algo_main(context, call);
    case kApiSelect:
        return awb_api_test_algo_select(context, call);
    case kApiCreate:
        return awb_api_test_algo_create(context, call);
    default:
        return kReplayOk;
    }
}

} // namespace

// A call with an id is a control call, and the others are told apart by name. kReplayWrongSize
// does not leave this function: it is logged here once for all the replays and becomes
// AWB_API_TEST_ERROR. Other codes pass through unchanged.
ReplayCode awb_api_test_dispatch(awb_api_test_ctx_t& context, RecordedCall& call)
{
    const ReplayCode code = call.id != 0 ? awb_api_test_algo_ctrl(context, call) : replay_function(context, call);
    if (code != kReplayWrongSize)
        return code;
    awb_api_test_log(context, "wrong file size, %s\n", call.api_name);
    return AWB_API_TEST_ERROR;
}

} // namespace awb
