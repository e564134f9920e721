// What the recorder and the replay agree on: how a recording names calls, records and parameters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace awb {

/// The calls of a recording. A control request has the base plus its id.
enum ApiIndex : uint32_t {
    kApiUnknown = 0,
    kApiHandleAwb = 1, ///< a snapshot of the instance, to be restored
    kApiVersionString = 2,
    kApiGetStatExt = 3,
    kApiInit = 4,
    kApiMain = 5,
    kApiDestroy = 6,
    kApiSelect = 7,
    kApiCreate = 8,
    AWB_API_INDEX_CTRL_BASE = 1000,
};

/// By ApiIndex.
inline constexpr std::array kApiNames{
    "AWB_ALGO_CTRL_UNKNOWN", "awb_dump_handleAWB", "chroma_eq_GetModuleVersionString",
    "awb_algo_get_stat_ext", "awb_algo_init",      "awb_algo_main",
    "awb_algo_destroy",      "awb_algo_select",    "awb_algo_create",
};

/// The first call whose name `name` starts with, else kApiUnknown.
constexpr ApiIndex api_index_of(std::string_view name)
{
    for (uint32_t index = 0; index < kApiNames.size(); ++index) {
        if (name.starts_with(kApiNames[index]))
            return static_cast<ApiIndex>(index);
    }
    return kApiUnknown;
}

enum awb_api_dump_rec_state_t : int32_t {
    AWB_API_DUMP_REC_NONE = 0,
    AWB_API_DUMP_REC_SINGLE = 1, ///< after a control request that has no output
    AWB_API_DUMP_REC_ENTRY = 2,  ///< before a call, with the outputs as the host passed them
    AWB_API_DUMP_REC_EXIT = 3,
};

/// A buffer's bytes go to a bin file. A value stands in the line itself.
enum awb_api_dump_kind_t : uint32_t {
    AWB_API_DUMP_KIND_NONE = 0,
    AWB_API_DUMP_KIND_IN_BUF = 1,
    AWB_API_DUMP_KIND_OUT_BUF = 2,
    AWB_API_DUMP_KIND_IN_VAL = 3,
    AWB_API_DUMP_KIND_OUT_VAL = 4,
    AWB_API_DUMP_KIND_CMD_ONLY = 5,
};

constexpr bool is_buffer(awb_api_dump_kind_t kind)
{
    return kind == AWB_API_DUMP_KIND_IN_BUF || kind == AWB_API_DUMP_KIND_OUT_BUF;
}

constexpr bool is_value(awb_api_dump_kind_t kind)
{
    return kind == AWB_API_DUMP_KIND_IN_VAL || kind == AWB_API_DUMP_KIND_OUT_VAL;
}

/// How a line and a file name call a buffer or a value.
constexpr const char* direction_word(awb_api_dump_kind_t kind)
{
    return kind == AWB_API_DUMP_KIND_IN_BUF || kind == AWB_API_DUMP_KIND_IN_VAL ? "in" : "out";
}

inline constexpr size_t kMaxRecordedParams = 8;

/// With the terminator.
inline constexpr size_t kCsvLineSize = 1024;
inline constexpr size_t kRecordedNameSize = 64;

/// Bin files are looked up by their API index modulo this, and the log lines about them show it.
inline constexpr size_t kBinFileBuckets = 64;

} // namespace awb
