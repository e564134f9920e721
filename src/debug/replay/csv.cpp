/*
 * Converts between a line of a recording's index and a record of typed fields. read_line takes a
 * line from the file, awb_api_test_parse_line splits it at the commas through Fields and picks
 * values by column number, and echo_text prints a record in that same column order. Parsing
 * reports no error: damaged text turns into zeros, empty strings or an empty record.
 */
#include "debug/replay/csv.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/format_text.h"

namespace awb {
namespace {

/// The fields between these are captions.
enum Column : size_t { kCam = 1, kTid = 3, kDp = 5, kFrm = 7, kApiName = 8, kApiIndex = 9, kState = 11, kParams = 13 };
// Parameter n takes four fields from kParams + 4n on, so parameter 2 has its caption in field 21
// and its content in field 24.
enum ParamColumn : size_t { kKind, kOffset, kSize, kContent, kParamColumns };

// Holds views into the line, not copies, so the line's characters must outlive it.
class Fields {
public:
    /// The comma that ends a line starts no field.
    explicit Fields(std::string_view line)
    {
        // "a,,b," gives the three fields "a", "" and "b".
        while (!line.empty()) {
            fields_.push_back(line.substr(0, line.find(',')));
            // The last field may have no comma after it. The minimum then keeps remove_prefix
            // within the line, as going past its end is undefined.
            line.remove_prefix(std::min(fields_.back().size() + 1, line.size()));
        }
    }

    size_t size() const { return fields_.size(); }
    std::string_view text(size_t index) const { return index < fields_.size() ? fields_[index] : ""; }

    /// A negative number wraps, as the recorder's "%d" of a large unsigned one requires.
    template <typename T>
    T number(size_t index) const
    {
        // The copy gives strtoull the terminating null that a view lacks. Text that does not start
        // with a number gives 0.
        return static_cast<T>(std::strtoull(std::string(text(index)).c_str(), nullptr, 10));
    }

private:
    std::vector<std::string_view> fields_;
};

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string bounded_name(std::string_view name)
{
    return std::string(name.substr(0, kRecordedNameSize - 1));
}

awb_api_dump_kind_t kind_of(std::string_view caption, bool has_file)
{
    // The order decides: a caption with both "in" and "out" counts as input.
    if (contains(caption, "in"))
        return has_file ? AWB_API_DUMP_KIND_IN_BUF : AWB_API_DUMP_KIND_IN_VAL;
    if (contains(caption, "out"))
        return has_file ? AWB_API_DUMP_KIND_OUT_BUF : AWB_API_DUMP_KIND_OUT_VAL;
    return contains(caption, "cmd") ? AWB_API_DUMP_KIND_CMD_ONLY : AWB_API_DUMP_KIND_NONE;
}

awb_api_test_param_t parse_param(const Fields& fields, size_t first)
{
    const std::string_view content = fields.text(first + kContent);
    // The content is a file name or a decimal number, and ".bin" in it tells which. With the
    // caption "in0", "x.bin" gives an input buffer with value 0, and "42" gives an input value of
    // 42 with no file name.
    const bool has_file = contains(content, ".bin");
    return {.kind = kind_of(fields.text(first + kKind), has_file),
            .offset = fields.number<uint64_t>(first + kOffset),
            .size = fields.number<uint32_t>(first + kSize),
            .file_name = has_file ? bounded_name(content) : "",
            .value = has_file ? 0 : fields.number<uint32_t>(first + kContent)};
}

std::string echo_text(const awb_api_test_param_t& param, int position)
{
    if (param.kind == AWB_API_DUMP_KIND_CMD_ONLY)
        return "cmd_only,";
    std::string text;
    if (param.kind != AWB_API_DUMP_KIND_NONE)
        text = format_text("%s%d,", direction_word(param.kind), position);
    text += format_text("%ld,%d,", static_cast<long>(param.offset), param.size);
    // "%d" prints a value of 4294967295 as -1, which Fields::number turns back into 4294967295.
    return text + (param.file_name.empty() ? format_text("%d,", param.value) : param.file_name + ',');
}

} // namespace

std::optional<std::string> read_line(std::FILE* file)
{
    std::string line;
    // Characters past the limit are read but dropped, so the next call starts on a new line. A
    // blank line still gives its line feed; there is no result only when nothing at all could be
    // read.
    for (int character = 0; character != '\n' && (character = std::fgetc(file)) != EOF;) {
        if (character == '\n' || line.size() < kCsvLineSize)
            line += static_cast<char>(character);
    }
    return line.empty() ? std::nullopt : std::optional(line);
}

awb_api_test_record_t awb_api_test_parse_line(std::string_view line)
{
    line = line.substr(0, line.find('\n'));
    // read_line cuts a longer line to exactly kCsvLineSize characters, so at this length text may
    // have been lost.
    if (line.size() >= kCsvLineSize)
        return {};
    const Fields fields(line);
    constexpr std::string_view kPrefix = "api_";
    const std::string_view name = fields.text(kApiName);
    awb_api_test_record_t record{.cam = fields.number<uint32_t>(kCam),
                                 .tid = fields.number<uint64_t>(kTid),
                                 .dp = fields.number<uint32_t>(kDp),
                                 .frm = fields.number<uint32_t>(kFrm),
                                 .api_index = fields.number<uint32_t>(kApiIndex),
                                 .state = fields.number<int32_t>(kState),
                                 .api_name =
                                     name.starts_with(kPrefix) ? bounded_name(name.substr(kPrefix.size())) : ""};
    // A last group that is cut short still makes a parameter, with its absent fields 0 or empty.
    // The cap matters to read_list, which uses the position as an index into its lists.
    for (size_t first = kParams; first < fields.size() && record.params.size() < kMaxRecordedParams;
         first += kParamColumns)
        record.params.push_back(parse_param(fields, first));
    return record;
}

std::string echo_text(const awb_api_test_record_t& record)
{
    std::string text = format_text("cam,%u,tid,%llu,dp,%u,frm,%u,api_%s,%u,state,%d,log,", record.cam,
                                   static_cast<unsigned long long>(record.tid), record.dp, record.frm,
                                   record.api_name.c_str(), record.api_index, record.state);
    for (size_t position = 0; position < record.params.size(); ++position)
        text += echo_text(record.params[position], static_cast<int>(position));
    return text;
}

} // namespace awb
