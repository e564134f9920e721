#include "hosttools/files.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include "platform/debug_files.h"
#include "runtime/int_text.h"

namespace share {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr size_t kMaxFileSize = INT32_MAX;
constexpr size_t kReadPiece = 64 * 1024;

/// Buffered data are written only now, so closing can fail too.
bool close_file(awb::File file)
{
    return std::fclose(file.release()) == 0;
}

int write_file(const std::string& path, std::string_view data)
{
    if (data.size() > kMaxFileSize)
        return kFailure;
    awb::File file(std::fopen(path.c_str(), "wb"));
    const bool written = file && std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    return written && close_file(std::move(file)) ? kSuccess : kFailure;
}

Strings split_cells(std::string_view line)
{
    Strings cells = splitAfter(',', line);
    if (line.ends_with(','))
        cells.emplace_back();
    return cells;
}

/// The size that a file reports is only a hint: a pipe or a device reports none, and a file of the system may report
/// none or a page. So the stream is read to its end. Nothing when it fails, gives more than kMaxFileSize bytes or
/// more than memory holds (a device such as /dev/zero never ends).
std::optional<std::string> read_to_end(std::FILE* stream)
try {
    struct stat status {};
    const bool sized = fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
    if (sized && std::cmp_greater(status.st_size, kMaxFileSize))
        return std::nullopt;

    std::string content;
    content.reserve(sized ? static_cast<size_t>(status.st_size) : 0);
    std::array<char, kReadPiece> piece;
    while (const size_t count = std::fread(piece.data(), 1, piece.size(), stream)) {
        if (content.size() + count > kMaxFileSize)
            return std::nullopt;
        content.append(piece.data(), count);
    }
    return std::ferror(stream) ? std::nullopt : std::optional(std::move(content));
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

} // namespace

int readBinary(const std::string& path, std::string& data)
{
    awb::File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return kFailure;
    std::optional<std::string> content = read_to_end(file.get());
    if (!content || !close_file(std::move(file)))
        return kFailure;
    data = std::move(*content);
    return kSuccess;
}

int writeBinary(const std::string& path, std::string_view data)
{
    return data.empty() ? kFailure : write_file(path, data);
}

/// The rows are built aside, so that a lack of memory leaves the caller's table as it was.
int readCsv(const std::string& path, Table& table)
try {
    std::string text;
    if (readBinary(path, text) != kSuccess)
        return kFailure;
    Table rows;
    for (const std::string& line : splitLines(text))
        rows.push_back(split_cells(line));
    table = std::move(rows);
    return kSuccess;
} catch (const std::bad_alloc&) {
    return kFailure;
}

int writeCsv(const std::string& path, const Table& table)
{
    std::string text;
    for (size_t row = 0; row < table.size(); ++row) {
        if (row > 0)
            text += '\n';
        for (size_t column = 0; column < table[row].size(); ++column)
            text.append(column > 0 ? "," : "").append(table[row][column]);
    }
    return write_file(path, text);
}

Strings listDirectory(const std::string& path)
{
    Strings names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(path, error), end; entry != end; entry.increment(error))
        names.push_back(entry->path().filename());
    return names;
}

std::string getExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    return std::string(dot == path.npos ? "" : path.substr(dot));
}

std::string replaceExtension(std::string path, std::string_view extension)
{
    path.resize(path.size() - getExtension(path).size());
    return path += extension;
}

int parseRawFileName(std::string_view name, std::vector<int32_t>& numbers)
{
    constexpr std::string_view kFence = "__";
    numbers.resize(4);
    const size_t fence_at = name.find(kFence);
    if (!name.ends_with(".raw") || fence_at == name.npos)
        return kFailure;

    const std::array<std::string_view, 4> separators{"x", "_", "_", name.rfind(kFence) == fence_at ? "." : kFence};
    std::string_view rest = name.substr(fence_at + kFence.size());
    for (size_t i = 0; i < separators.size(); ++i) {
        const size_t end = rest.find(separators[i]);
        if (end == rest.npos)
            return kFailure;
        numbers[i] = awb::share_stringToInt(rest.substr(0, end));
        rest.remove_prefix(end + separators[i].size());
    }
    return kSuccess;
}

} // namespace share
