// Reading the index file of a recording. Nothing in it is trusted: whatever a line lacks is 0 or empty.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug/recording_format.h"

namespace awb {

struct awb_api_test_param_t {
    awb_api_dump_kind_t kind = AWB_API_DUMP_KIND_NONE;
    uint64_t offset = 0;
    uint32_t size = 0;
    std::string file_name; ///< empty for a value
    uint32_t value = 0;
};

/// One line.
struct awb_api_test_record_t {
    uint32_t cam = 0;
    uint64_t tid = 0;
    uint32_t dp = 0;
    uint32_t frm = 0;
    uint32_t api_index = 0;
    int32_t state = AWB_API_DUMP_REC_NONE; ///< an awb_api_dump_rec_state_t, unless the line is damaged
    std::string api_name;
    std::vector<awb_api_test_param_t> params; ///< kMaxRecordedParams at most
};

/// Consumes the next line, however long it is, and gives up to kCsvLineSize of its characters and its line feed.
std::optional<std::string> read_line(std::FILE* file);

/// A line of kCsvLineSize characters or more, not counting its line feed, gives an empty record.
awb_api_test_record_t awb_api_test_parse_line(std::string_view line);

/// The record as a line again, without its line feed.
std::string echo_text(const awb_api_test_record_t& record);

} // namespace awb
