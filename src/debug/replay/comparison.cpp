/*
 * Turns a replayed output and its recorded counterpart into a pass, a fail or a skip. A control
 * request enters at awb_api_test_compare_ctrl, which picks the record type by id; compare_as then
 * rejects missing records, and an overload of compare follows the record's pointers. A frame
 * enters at compare_frame, which compares the whole structures first and looks at single members
 * only to explain a difference. Raw buffers are compared through same_bytes, which relies on the
 * given size, so sizes have to be settled before it is called.
 */
#include "debug/replay/comparison.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "chroma_eq/chroma_eq.h"

// The logged name is the member expression as written, so `private_info[0]` covers and reports
// that one element.
#define OUTPUT_MEMBER(name)                                                                                            \
    {                                                                                                                  \
#name, offsetof(awb_output_t, name), sizeof(awb_output_t::name)                                                \
    }

namespace awb {
namespace {

// A slice of awb_output_t given by its byte position, so that one loop can compare members of
// different types.
struct OutputMember {
    const char* name;
    size_t offset;
    size_t size;
};

constexpr OutputMember kInfoMember = OUTPUT_MEMBER(awb_info);
// These add detail to a fail or a skip and do not change the verdict. A member that is not listed
// still keeps a frame from passing, but gets no log line of its own.
constexpr OutputMember kOtherMembers[] = {
    OUTPUT_MEMBER(pv_awb_gain),
    OUTPUT_MEMBER(pv_strobe_awb_gain),
    OUTPUT_MEMBER(pv_full_wb_gain),
    OUTPUT_MEMBER(cp_awb_gain),
    OUTPUT_MEMBER(cp_full_wb_gain),
    OUTPUT_MEMBER(pv_raw_pregain2),
    OUTPUT_MEMBER(pv_strobe_raw_pregain2),
    OUTPUT_MEMBER(awb_sync_input_dx2),
    OUTPUT_MEMBER(awb_sync_output_dx2),
    OUTPUT_MEMBER(private_info[0]),
    OUTPUT_MEMBER(cache_result),
    OUTPUT_MEMBER(req_num_awb_main),
    OUTPUT_MEMBER(req_num_aisa_info),
    OUTPUT_MEMBER(req_num_aima_info),
    OUTPUT_MEMBER(req_num_aifa_info),
    OUTPUT_MEMBER(req_num_fd_info),
    OUTPUT_MEMBER(stt_num_awb),
    OUTPUT_MEMBER(stt_num_aifa),
    OUTPUT_MEMBER(stt_num_fdmap),
};

/// The leading words of the debug information, which hosts show as Exif tags.
using ExifWords = std::array<int32_t, 92>;
constexpr size_t kExifVersionWord = 0;

/// The request numbers and the versions, which may differ between a device and a desk.
constexpr size_t kExemptExifWords[] = {5, 6, 29, 30, 31, 32, 33};

ReplayCode pass_if(bool condition)
{
    return condition ? AWB_API_TEST_PASS : AWB_API_TEST_FAIL;
}

// T is deduced from the pointers, so exactly one pointee is compared. Either pointer may be null.
template <typename T>
bool same(const T* replayed, const T* expected)
{
    return same_bytes(replayed, expected, sizeof(T));
}

// The result matters to compare_frame for `awb_info` alone; for the other members it calls this
// just for the log line.
bool report_if_different(const awb_api_test_ctx_t& context, const OutputMember& member, const awb_output_t& replayed,
                         const awb_output_t& expected)
{
    const auto of = [&](const awb_output_t& output) { return reinterpret_cast<const char*>(&output) + member.offset; };
    const bool differs = !same_bytes(of(replayed), of(expected), member.size);
    if (differs)
        awb_api_test_log(context, "member %s is not the same\n", member.name);
    return differs;
}

// Judges 92 words one by one and goes on after a mismatch, so that the log shows each tag that
// differs. A difference in word 5 is exempt and leaves no trace; one in word 7 is logged and makes
// the verdict a fail.
ReplayCode compare_exif(const awb_api_test_ctx_t& context, const awb_dbg_info_t& replayed,
                        const awb_dbg_info_t& expected)
{
    const auto replayed_words = input_of(replayed).zero_extended<ExifWords>();
    const auto expected_words = input_of(expected).zero_extended<ExifWords>();
    ReplayCode verdict = AWB_API_TEST_PASS;
    for (size_t word = 0; word < replayed_words.size(); ++word) {
        if (replayed_words[word] == expected_words[word] ||
            std::count(std::begin(kExemptExifWords), std::end(kExemptExifWords), word) != 0)
            continue;
        awb_api_test_log(context, "[AWB_ALGO_CTRL_GET_DBG_INFO] Exif tag %d not match(algo_out/dump_out): %d/ %d\n",
                         static_cast<int>(word), replayed_words[word], expected_words[word]);
        // The version is word 0 and therefore compared first, so this return comes before another
        // word could be logged or set a fail.
        if (word == kExifVersionWord) {
            awb_api_test_log(context, "[AWB_ALGO_CTRL_GET_DBG_INFO] Exif version mismatch, skipped comparison\n");
            return AWB_API_TEST_SKIP;
        }
        verdict = AWB_API_TEST_FAIL;
    }
    return verdict;
}

ReplayCode compare(const awb_api_test_ctx_t& context, const awb_dbg_info_req_t& replayed,
                   const awb_dbg_info_req_t& expected)
{
    // With one `info` missing there is nothing to read, so the pointers decide: two nulls pass, a
    // single null fails.
    const ReplayCode exif = replayed.info && expected.info ? compare_exif(context, *replayed.info, *expected.info)
                                                           : pass_if(replayed.info == expected.info);
    // The remaining data counts only once the words agree. A skip for another version thus stays a
    // skip, even if the data differs too.
    return exif == AWB_API_TEST_PASS ? pass_if(same(replayed.data, expected.data)) : exif;
}

ReplayCode compare(const awb_api_test_ctx_t&, const awb_pb_stat_req_t& replayed, const awb_pb_stat_req_t& expected)
{
    return pass_if(same(replayed.num_x, expected.num_x) && same(replayed.num_y, expected.num_y) &&
                   same(replayed.blocks, expected.blocks));
}

ReplayCode compare(const awb_api_test_ctx_t& context, const awb_init_output_t& replayed,
                   const awb_init_output_t& expected)
{
    // Checked ahead of the pregains to give a difference in the embedded frame output its own log
    // line; a pregain that differs fails without one.
    if (!same(replayed.output, expected.output)) {
        awb_api_test_log(context, "[AWB_ALGO_CTRL_INIT_DONE] output struct awb_init_output_t/awb_output_t failed\n");
        return AWB_API_TEST_FAIL;
    }
    return pass_if(same(replayed.raw_pregain_h, expected.raw_pregain_h) &&
                   same(replayed.raw_pregain_m, expected.raw_pregain_m) &&
                   same(replayed.raw_pregain_l, expected.raw_pregain_l));
}

ReplayCode compare(const awb_api_test_ctx_t&, const awb_param_req_t& replayed, const awb_param_req_t& expected)
{
    // The sizes must be found equal before the bytes are compared, since `replayed.size` then
    // bounds both buffers. The && keeps that order.
    return pass_if(replayed.index == expected.index && replayed.size == expected.size &&
                   same_bytes(replayed.data, expected.data, replayed.size));
}

ReplayCode compare(const awb_api_test_ctx_t&, const awb_cb_stat_req_t& replayed, const awb_cb_stat_req_t& expected)
{
    // `capacity` serves as the byte count for both block buffers, so its equality has to be tested
    // before they are read.
    return pass_if(replayed.capacity == expected.capacity && replayed.win_num_x == expected.win_num_x &&
                   replayed.win_num_y == expected.win_num_y &&
                   same_bytes(replayed.blocks, expected.blocks, static_cast<uint32_t>(replayed.capacity)));
}

/// A record with pointers is compared by what they point to.
template <typename Record>
ReplayCode compare_as(const awb_api_test_ctx_t& context, ControlInput replayed, ControlInput expected)
{
    // Two missing records fail here, whereas same_bytes would call them the same: without data
    // there is no record to interpret.
    if (!replayed.data || !expected.data)
        return AWB_API_TEST_FAIL;
    return compare(context, replayed.as<Record>(), expected.as<Record>());
}

} // namespace

// Both buffers must hold at least `size` bytes when neither is null. A size of 0 makes two present
// buffers the same.
bool same_bytes(const void* replayed, const void* expected, size_t size)
{
    return replayed && expected ? std::memcmp(replayed, expected, size) == 0 : replayed == expected;
}

ReplayCode compare_frame(const awb_api_test_ctx_t& context, const awb_output_t& replayed, const awb_output_t& expected)
{
    // Takes in the whole structure, including any padding and members that the tables lack. A skip
    // can therefore come without a single member being named in the log.
    if (same(&replayed, &expected))
        return AWB_API_TEST_PASS;
    const bool info_differs = report_if_different(context, kInfoMember, replayed, expected);
    if (!info_differs)
        awb_api_test_log(context, "awb gain is the same, but other info is not match\n");
    for (const OutputMember& member : kOtherMembers)
        report_if_different(context, member, replayed, expected);
    return info_differs ? AWB_API_TEST_FAIL : AWB_API_TEST_SKIP;
}

ReplayCode awb_api_test_compare_ctrl(const awb_api_test_ctx_t& context, uint32_t id, ControlInput replayed,
                                     ControlInput expected)
{
    // Records that hold pointers need a case here. Their raw bytes contain addresses, which differ
    // between the replayed and the recorded buffers even when the contents agree.
    switch (id) {
    case AWB_ALGO_CTRL_GET_PB_STAT:
        return compare_as<awb_pb_stat_req_t>(context, replayed, expected);
    case AWB_ALGO_CTRL_GET_DBG_INFO:
        return compare_as<awb_dbg_info_req_t>(context, replayed, expected);
    case AWB_ALGO_CTRL_INIT_DONE:
        return compare_as<awb_init_output_t>(context, replayed, expected);
    case AWB_ALGO_CTRL_GET_PARAM:
        return compare_as<awb_param_req_t>(context, replayed, expected);
    case AWB_ALGO_CTRL_GET_CB_STAT:
        return compare_as<awb_cb_stat_req_t>(context, replayed, expected);
    case AWB_ALGO_CTRL_SET_RGBW_INFO: // the library had overwritten the input by the time that it was recorded
        return AWB_API_TEST_FAIL;
    default:
        // The size is that of the replayed record, so a present expected one must be as long; for
        // paired records `agree` has checked this beforehand. A request without output arrives
        // with two null pointers and passes, whatever the call returned. A request whose plan is
        // not kRecorded fails.
        return pass_if(control_plan(id).support == ControlPlan::kRecorded &&
                       same_bytes(replayed.data, expected.data, replayed.size));
    }
}

} // namespace awb
