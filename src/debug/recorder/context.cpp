#include "debug/recorder/context.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <ctime>
#include <new>
#include <tuple>
#include <unistd.h>

#include "debug/recorder.h"
#include "instance/slot.h"
#include "runtime/format_text.h"
#include "runtime/groundkit/paths.h"
#include "runtime/locks.h"
#include "runtime/log.h"

/// The recorder is silent until the host's printers have reached it.
#define RECORDER_LOG(context, ...)                                                                                     \
    AWB_LOG_AT((context).printers, (context).printers.print ? (context).enable : 0, __VA_ARGS__)

namespace awb {
namespace {

/// Relative to the working directory. Its parent is the host's to make.
constexpr const char* kTopFolder = "data/vendor/camera_dump/awb_dump";

awb_api_dump_ctx_t* recorder_of(uint32_t sensor_index)
{
    const awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    return slot ? slot->recorder.get() : nullptr;
}

std::string recording_folder(uint32_t sensor_index, uint32_t stamp)
{
    return format_text("data/vendor/camera_dump/awb_dump/api_cam_%u_%d", sensor_index, stamp);
}

std::string csv_path(uint32_t sensor_index, uint32_t stamp)
{
    return format_text("%s/awb_process_cam_%u_%d.csv", recording_folder(sensor_index, stamp).c_str(), sensor_index,
                       stamp);
}

uint32_t unused_stamp(uint32_t sensor_index)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    uint32_t stamp = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
    while (share_exists(debug_path(csv_path(sensor_index, stamp)).c_str()))
        ++stamp;
    return stamp;
}

bool make_folder(std::string_view path)
{
    const std::string real_path = debug_path(path);
    return share_mkdir(real_path.c_str()) == 0 || errno == EEXIST;
}

/// A recording counts as opened even without its folders or its CSV file. The caller holds the lock.
DumpStatus awb_api_dump_open(awb_api_dump_ctx_t& context)
try {
    Recording recording{.stamp = unused_stamp(context.sensor_index)};
    const std::string folder = recording_folder(context.sensor_index, recording.stamp);
    recording.bin_dir = format_text("%s/bin/", folder.c_str());
    const bool has_folders = make_folder(kTopFolder) && make_folder(folder) && make_folder(recording.bin_dir);
    recording.csv = open_debug_file(csv_path(context.sensor_index, recording.stamp), "w");

    context.recording = std::move(recording);
    context.enable = 1;
    context.state = awb_api_dump_ctx_t::kOpened;
    if (!context.recording.csv)
        return kDumpOpenFailed;
    return has_folders ? kDumpOk : kDumpNoFolder;
} catch (const std::bad_alloc&) {
    return kDumpNoMemory;
}

/// Another camera's printer may be gone before this recording ends, so the news of a bucket goes to its own.
awb_api_dump_node_t& awb_param_node_search(awb_api_dump_ctx_t& context, uint32_t api_index, uint32_t param_index)
{
    auto& bucket = context.recording.nodes[api_index % kBinFileBuckets];
    if (const awb_print_fn print = context.printers.print; print && bucket.empty())
        print(1, "[%s][%d]head is NULL\n", __func__, 894);
    const auto node = std::find_if(bucket.begin(), bucket.end(), [=](const awb_api_dump_node_t& known) {
        return known.api_index == api_index && known.param_index == param_index;
    });
    return node != bucket.end() ? *node : bucket.emplace_back(awb_api_dump_node_t{api_index, param_index});
}

DumpStatus awb_api_dump_api_bin_data(const awb_api_dump_ctx_t& context, const std::string& name,
                                     const awb_api_dump_param_t& param, uint64_t offset)
{
    if (!param.data) {
        RECORDER_LOG(context, "[%s][%d]data is NULL\n", __func__, 621);
        return kDumpMissing;
    }
    if (param.size == 0)
        return kDumpBadSize;

    const std::string path = context.recording.bin_dir + name;
    File file = open_debug_file(path, "ab");
    if (!file) {
        RECORDER_LOG(context, "[%s][%d]open file %s failed\n", __func__, 640, path.c_str());
        return kDumpOpenFailed;
    }
    if (std::fwrite(param.data, param.size, 1, file.get()) == 1 && std::fflush(file.get()) == 0)
        return kDumpOk;

    RECORDER_LOG(context, "[%s][%d]write file %s failed\n", __func__, 649, path.c_str());
    // The next buffer is given the same offset, so what was written of this one has to go.
    file.reset();
    std::ignore = truncate(debug_path(path).c_str(), static_cast<off_t>(offset));
    return kDumpWriteFailed;
}

DumpStatus dump_buffer(awb_api_dump_ctx_t& context, uint32_t api_index, uint32_t index,
                       const awb_api_dump_param_t& param, std::string& line)
{
    const bool is_input = param.kind == AWB_API_DUMP_KIND_IN_BUF;
    const std::string name = format_text(is_input ? "awb_dump_%d_%d_in_%d.bin" : "awb_dump_%d_%d_out_%d.bin",
                                         context.recording.stamp, api_index, index);
    awb_api_dump_node_t& node = awb_param_node_search(context, api_index, index);
    line += format_text("%s%d,%" PRIu64 ",%d,%s,", direction_word(param.kind), index, node.offset, param.size,
                        name.c_str());

    const DumpStatus status = awb_api_dump_api_bin_data(context, name, param, node.offset);
    if (status == kDumpOk)
        node.offset += param.size;
    return status;
}

/// Writes the buffers, and adds the text of each parameter to `line`.
DumpStatus dump_params(awb_api_dump_ctx_t& context, uint32_t api_index, const awb_api_dump_param_list_t& list,
                       std::string& line)
{
    DumpStatus result = kDumpOk;
    for (uint32_t index = 0; index < list.params.size(); ++index) {
        const awb_api_dump_param_t& param = list.params[index];
        if (is_buffer(param.kind)) {
            if (const DumpStatus status = dump_buffer(context, api_index, index, param, line); status != kDumpOk)
                result = status;
        } else if (is_value(param.kind)) {
            line += format_text("%s%d,1,1,%d,", direction_word(param.kind), index, param.value);
        } else if (param.kind == AWB_API_DUMP_KIND_CMD_ONLY) {
            line += "cmd_only,";
        }
    }
    return result;
}

} // namespace

uint32_t awb_api_dump_create(uint32_t sensor_index)
{
    awb_algo_handle_t* slot = awb_get_handle(sensor_index);
    if (slot && !slot->recorder)
        slot->recorder = make_owned<awb_api_dump_ctx_t>(awb_api_dump_ctx_t{.sensor_index = sensor_index});
    return slot && slot->recorder ? kDumpOk : kDumpNoMemory;
}

void awb_api_dump_destroy(uint32_t sensor_index)
{
    if (awb_algo_handle_t* slot = awb_get_handle(sensor_index))
        slot->recorder.reset();
}

uint32_t awb_api_dump_set_enable(uint32_t sensor_index, uint32_t enable)
{
    awb_api_dump_ctx_t* context = recorder_of(sensor_index);
    if (!context)
        return kDumpMissing;

    const auto lock = lock_instance(sensor_index, AWB_MUTEX_API_DUMP);
    context->enable = enable;
    if (enable != 0 && context->state == awb_api_dump_ctx_t::kCreated)
        awb_api_dump_open(*context);
    if (context->state != awb_api_dump_ctx_t::kCreated)
        context->state = enable != 0 ? awb_api_dump_ctx_t::kRecording : awb_api_dump_ctx_t::kOpened;
    return kDumpOk;
}

uint32_t awb_api_dump_set_ext_func(uint32_t sensor_index, const awb_print_func_t& printers)
{
    awb_api_dump_ctx_t* context = recorder_of(sensor_index);
    if (!context)
        return kDumpMissing;

    const auto lock = lock_instance(sensor_index, AWB_MUTEX_API_DUMP);
    context->printers = printers;
    RECORDER_LOG(*context, "[%s][%d]set ext print function success\n", __func__, 433);
    return kDumpOk;
}

DumpStatus awb_api_dump_close(awb_api_dump_ctx_t& context)
{
    const auto lock = lock_instance(context.sensor_index, AWB_MUTEX_API_DUMP);
    if (context.state == awb_api_dump_ctx_t::kCreated)
        return kDumpWrongState;
    context.recording = {};
    context.state = awb_api_dump_ctx_t::kCreated;
    return kDumpOk;
}

DumpStatus awb_api_dump_dump_all(awb_api_dump_ctx_t& context, uint32_t id, const char* api_name,
                                 const awb_api_dump_param_list_t& list, uint32_t frame_number)
try {
    const auto lock = lock_instance(context.sensor_index, AWB_MUTEX_API_DUMP);
    if (context.state != awb_api_dump_ctx_t::kRecording)
        return kDumpNotRecording;

    Recording& recording = context.recording;
    const uint32_t api_index = id != 0 ? AWB_API_INDEX_CTRL_BASE + id : api_index_of(api_name);
    ++recording.dp;
    RECORDER_LOG(context, "[%s][%d]dp_%d, api_idx_%d:%s\n", __func__, 482, recording.dp, api_index, api_name);

    std::string params;
    const DumpStatus status = dump_params(context, api_index, list, params);
    if (recording.csv)
        std::fprintf(recording.csv.get(), "cam,%d,tid,%lu,dp,%d,frm,%d,api_%s,%d,state,%d,log,%s\n",
                     context.sensor_index, static_cast<unsigned long>(gettid()), recording.dp, frame_number, api_name,
                     api_index, list.state, params.c_str());
    return status;
} catch (const std::bad_alloc&) {
    // The call that is being recorded must not fail for that.
    return kDumpNoMemory;
}

} // namespace awb
