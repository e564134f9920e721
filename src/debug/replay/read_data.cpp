// From the lines of a call to its data.
#include <algorithm>
#include <cstring>

#include "debug/replay/call.h"

namespace awb {
namespace {

/// As the main log shows them.
enum ReadStatus { kRead = 0, kNoMemory = -1, kNoSize = -2, kNoFile = -3, kReadFailed = -4, kSeekFailed = -5 };

// Finds the node of one parameter of one function, or adds an empty one. Indices that differ by
// kBinFileBuckets share a bucket, so the search compares the whole index as well as the position.
awb_api_test_file_node_t& find_node(awb_api_test_ctx_t& context, uint32_t api_index, uint32_t position)
{
    auto& bucket = context.file_nodes[api_index % kBinFileBuckets];
    const auto node = std::find_if(bucket.begin(), bucket.end(), [=](const awb_api_test_file_node_t& known) {
        return known.api_index == api_index && known.position == position;
    });
    return node != bucket.end() ? *node : bucket.emplace_back(awb_api_test_file_node_t{api_index, position});
}

/// A name with a folder in it could lead anywhere.
File open_bin_file(const std::string& folder, const std::string& name)
{
    // A parameter that is a plain value has an empty name and ends here too, with no file.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return nullptr;
    // Adds a slash only if the folder lacks one: "dump" and "dump/" both give "dump/x.bin".
    return File(std::fopen((folder + (folder.ends_with('/') ? "" : "/") + name).c_str(), "rb"));
}

/// A parameter's file stays open for its later records, unless a line names another.
std::FILE* file_of(awb_api_test_ctx_t& context, uint32_t api_index, uint32_t position, const std::string& name)
{
    awb_api_test_file_node_t& node = find_node(context, api_index, position);
    // A file that could not be opened is tried again at each later record. Assigning the new file
    // closes the one before it, which also happens when the name becomes empty because a record
    // holds a value.
    if (!node.file || node.name != name) {
        node.name = name;
        node.file = open_bin_file(context.bin_dir, name);
    }
    return node.file.get();
}

/// A failure leaves the buffer zeroed.
ReadStatus read_buffer(std::FILE* file, uint64_t offset, const ReplayBuffer& buffer)
{
    if (!buffer)
        return kNoMemory;
    if (buffer.size() == 0)
        return kNoSize;
    if (!file)
        return kNoFile;
    // Seeking past the end of a file succeeds, so an offset that is too large shows up below as
    // kReadFailed.
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return kSeekFailed;
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
    if (count == buffer.size())
        return kRead;
    // Clears just the bytes that fread delivered and relies on the rest being zero already. With
    // 40 bytes left for a buffer of 100, those 40 are cleared.
    std::memset(buffer.data(), 0, count);
    return kReadFailed;
}

// Gives a value and a file's content the same form, a buffer, so that the replays read both alike.
// A failed read is only logged, and the call is then replayed with zeros. Kinds that are neither
// value nor buffer give an empty buffer.
ReplayBuffer read_param(awb_api_test_ctx_t& context, const awb_api_test_record_t& record, uint32_t position)
{
    const awb_api_test_param_t& param = record.params[position];
    std::FILE* file = file_of(context, record.api_index, position, param.file_name);
    ReplayBuffer buffer;
    if (is_value(param.kind)) {
        buffer = ReplayBuffer(sizeof param.value);
        ControlOutput{buffer.data(), buffer.size()}.write(param.value);
    } else if (is_buffer(param.kind)) {
        buffer = ReplayBuffer(param.size);
        if (const ReadStatus status = read_buffer(file, param.offset, buffer); status != kRead)
            awb_api_test_log(context, "Read binary data from file(%s) failed(%d)\n", param.file_name.c_str(), status);
    }
    return buffer;
}

/// An exit record has data only for the parameters whose kind is that in `entry`.
ReplayList read_list(awb_api_test_ctx_t& context, const awb_api_test_record_t& record, const ReplayList* entry)
{
    ReplayList list{record.state};
    // The parser keeps at most kMaxRecordedParams parameters, which bounds this index.
    for (uint32_t position = 0; position < record.params.size(); ++position) {
        // Stored even if the data is left out below, because lacks_memory compares the kinds to
        // tell which buffers should exist.
        list.kinds[position] = record.params[position].kind;
        if (!entry || entry->kinds[position] == list.kinds[position])
            list.data[position] = read_param(context, record, position);
    }
    return list;
}

// An empty buffer means failed memory only where data was due. That is every value or buffer of
// the entry, and in the exit only those with the same kind as in the entry. A call without an exit
// line therefore does not count as a failure.
bool lacks_memory(const RecordedCall& call)
{
    for (size_t position = 0; position < kMaxRecordedParams; ++position) {
        const awb_api_dump_kind_t kind = call.entry.kinds[position];
        const bool has_exit = call.exit.kinds[position] == kind;
        if ((is_buffer(kind) || is_value(kind)) &&
            (!call.entry.data[position] || (has_exit && !call.exit.data[position])))
            return true;
    }
    return false;
}

} // namespace

// Loads both sides of a call and replays it. The call borrows its name from `entry`, which has to
// live until the replay returns.
ReplayCode awb_api_test_read_data(awb_api_test_ctx_t& context, const awb_api_test_record_t& entry,
                                  const awb_api_test_record_t& exit)
{
    RecordedCall call{.sensor_index = entry.cam,
                      .id = entry.api_index > AWB_API_INDEX_CTRL_BASE ? entry.api_index - AWB_API_INDEX_CTRL_BASE : 0,
                      .api_name = entry.api_name.c_str(),
                      .entry = read_list(context, entry, nullptr)};
    // Read in a second step, because the entry's kinds decide which exit data is loaded.
    call.exit = read_list(context, exit, &call.entry);
    return lacks_memory(call) ? kReplayNoMemory : awb_api_test_dispatch(context, call);
}

} // namespace awb
