#include "dbaccessor/handle/connections.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "platform/store/file_failure.h"
#include "runtime/groundkit/console_log.h"

namespace awb {

namespace sqlhandle = tunevault::sqlhandle;

namespace {

[[gnu::format(printf, 1, 2)]] std::string text_of(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

/// The line that reports `code` of `sql`, said by `function` at `line`.
std::string error_line(const Connections& connections, const tunevault::SQLHandle* sql, int code, const char* function,
                       int line)
{
    return text_of("[ERROR][DB] err=%d errMsg=%s errno=%d in %s(%d) of %s\n", code, sqlhandle::getErrMsg(sql), errno,
                   function, line, connections.owner);
}

} // namespace

Connections::~Connections()
{
    sqlhandle::deallocate(&sqlHandleMap);
    sqlhandle::deallocate(&sqlHandleParam);
}

void ErrorLines::add(const tunevault::SQLHandle* sql, int code, std::string line)
{
    if (!holding_) {
        share_log("%s", line.c_str());
        return;
    }
    const bool failure = tunevault::is_file_failure(code);
    const auto said = [&](const Line& held) { return held.sql == sql && held.failure; };
    if (failure && std::any_of(held_.begin(), held_.end(), said))
        return;
    held_.push_back({sql, failure, std::move(line)});
}

HeldLines::HeldLines(const Connections& connections)
    : connections_(connections), outermost_(!connections.lines.holding_)
{
    if (!outermost_)
        return;
    connections_.lines.holding_ = true;
    const std::array sqls{connections.sqlHandleMap, connections.sqlHandleParam};
    for (std::size_t i = 0; i < sqls.size(); ++i) {
        // A failure that an earlier read met was said then; this read has its own to say, or none.
        if (failed_read(sqls[i]) != 0)
            sqlhandle::setErr(sqls[i], 0, {});
        before_[i] = tunevault::ErrorBeforeTries(sqls[i]);
    }
}

HeldLines::~HeldLines()
{
    if (!outermost_)
        return;
    ErrorLines& lines = connections_.lines;
    lines.holding_ = false;
    for (const ErrorLines::Line& held : lines.held_)
        share_log("%s", held.line.c_str());
    lines.held_.clear();
}

void HeldLines::read_again()
{
    if (!outermost_)
        return;
    connections_.lines.held_.clear();
    for (const tunevault::ErrorBeforeTries& error : before_)
        error.put_back();
}

void HeldLines::name_failed_files()
{
    if (!outermost_)
        return;
    for (const tunevault::SQLHandle* sql : {connections_.sqlHandleMap, connections_.sqlHandleParam}) {
        // A line that says the failure already is kept, and this one goes.
        if (const int code = failed_read(sql); code != 0)
            connections_.lines.add(sql, code, error_line(connections_, sql, code, __func__, __LINE__));
    }
}

int db_getErrCode(const Connections& connections)
{
    for (const tunevault::SQLHandle* sql : {connections.sqlHandleMap, connections.sqlHandleParam}) {
        if (const int code = sqlhandle::getErrCode(sql); code != 0) {
            connections.lines.add(sql, code, error_line(connections, sql, code, __func__, __LINE__));
            return code;
        }
    }
    return 0;
}

void log_changed_each_time(const Connections& connections)
{
    share_log("[DB] a file of %s changed while it was read, %d times over; nothing is loaded, and what was in force "
              "stays\n",
              connections.owner, tunevault::kReadAttempts);
}

int failed_read(const tunevault::SQLHandle* sql)
{
    const int code = sqlhandle::getErrCode(sql);
    return tunevault::is_file_failure(code) ? code : 0;
}

} // namespace awb
