// A sensor's recorder, and the writing of one record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chroma_eq/types.h"
#include "debug/recording_format.h"
#include "platform/debug_files.h"
#include "runtime/relaxed.h"

namespace awb {

enum DumpStatus : uint32_t {
    kDumpOk = 0,
    kDumpMissing = 1, ///< the recorder, or the data of a buffer
    kDumpNoMemory = 2,
    kDumpNoFolder = 3,
    kDumpOpenFailed = 4,
    kDumpWriteFailed = 5,
    kDumpBadSize = 6,
    kDumpNotRecording = 7,
    kDumpWrongState = 8,
};

struct awb_api_dump_param_t {
    awb_api_dump_kind_t kind = AWB_API_DUMP_KIND_NONE;
    const void* data = nullptr; ///< of a buffer; without it only the size is noted
    uint32_t size = 0;
    int32_t value = 0;
};

/// One record to write.
struct awb_api_dump_param_list_t {
    awb_api_dump_rec_state_t state = AWB_API_DUMP_REC_NONE;
    std::array<awb_api_dump_param_t, kMaxRecordedParams> params{};
};

/// How far the bin file of one parameter of one call has been written.
struct awb_api_dump_node_t {
    uint32_t api_index;
    uint32_t param_index;
    uint64_t offset = 0;
};

/// The files of one recording.
struct Recording {
    uint32_t stamp = 0; ///< the time of day as HHMMSS, raised until no earlier recording has it
    uint32_t dp = 0;    ///< records so far
    std::string bin_dir;
    File csv;
    std::array<std::vector<awb_api_dump_node_t>, kBinFileBuckets> nodes;
};

/// Guarded by AWB_MUTEX_API_DUMP. Only the state may be read without it.
struct awb_api_dump_ctx_t {
    enum State : uint32_t { kCreated = 1, kOpened = 2, kRecording = 3 };

    uint32_t sensor_index = 0;
    Relaxed<State> state = kCreated;
    awb_print_func_t printers{};
    uint32_t enable = 0; ///< the level of the recorder's own messages
    Recording recording; ///< empty while the state is kCreated
};

/// Ends the recording, which completes its CSV file.
DumpStatus awb_api_dump_close(awb_api_dump_ctx_t& context);

/// Writes one record. `id` is that of a control request, else 0. A parameter that fails does not stop the others, and
/// the result is the last failure.
DumpStatus awb_api_dump_dump_all(awb_api_dump_ctx_t& context, uint32_t id, const char* api_name,
                                 const awb_api_dump_param_list_t& list, uint32_t frame_number);

} // namespace awb
