#include "platform/store/connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string_view>

#include <sqlite3.h>

#include "platform/store/file_failure.h"
#include "platform/store/load_deadline.h"
#include "platform/store/read_only_vfs.h"
#include "platform/store/read_steps.h"

namespace tunevault {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a tuning tool to commit, short enough for a camera to wait.
constexpr auto kBusyWait = std::chrono::milliseconds(100);
// A tool that closes the file last holds it while it takes its log into the file and deletes the log and its index;
// on a busy machine that may take longer than a commit.
constexpr auto kCloseWait = std::chrono::milliseconds(1000);
// Between tries, growing to the longest as the wait does.
constexpr int kLongestPauseMs = 10;
// How often a try looks at the file and opens it when the file that it locked is not the one that it looked at.
constexpr int kOpeningsPerTry = 3;

// The message of a read that found the file changed under it.
constexpr char kChanged[] = "the file changed while it was read";

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::string percent_escape(unsigned char byte)
{
    char text[4];
    std::snprintf(text, sizeof text, "%%%02X", byte);
    return text;
}

/// `path` as an address that names the same file, whatever it holds: SQLite takes a name that begins with "file:"
/// for an address. An absolute path takes an empty authority, since two leading slashes would make its first folder
/// a host.
std::string file_uri(const std::string& path)
{
    std::string text = path.starts_with('/') ? "file://" : "file:";
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || std::string_view("/._-~").find(character) != std::string_view::npos)
            text += character;
        else
            text += percent_escape(byte);
    }
    return text;
}

int bind_value(sqlite3_stmt* statement, int position, const std::string& value)
{
    // In a column declared without a type, the text "7" does not equal the integer 7.
    if (const auto number = plain_decimal<std::int64_t>(value))
        return sqlite3_bind_int64(statement, position, *number);
    return sqlite3_bind_text64(statement, position, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string column_text(sqlite3_stmt* statement, int column)
{
    const void* bytes = sqlite3_column_type(statement, column) == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                                                              : sqlite3_column_text(statement, column);
    if (!bytes)
        return {};
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

/// Steps `statement` to its end and answers the error code.
int read_rows(sqlite3_stmt* statement, Table& table)
{
    const int column_count = sqlite3_column_count(statement);
    for (int column = 0; column < column_count; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        table.columns.emplace_back(name ? name : "");
    }

    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = table.rows.emplace_back();
        for (int column = 0; column < column_count; ++column)
            row.push_back(column_text(statement, column));
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

} // namespace

Connection::Connection(const std::string& path) : path_(path), database_(nullptr, sqlite3_close)
{
    take_store_line(); // what was found before has no part in this
    int code = SQLITE_OK;
    for (int opening = 1;; ++opening) {
        FileIdentity looked;
        opening_ = look_at(path, looked);
        if (opening_.code != SQLITE_OK) {
            opening_ = explained(std::move(opening_));
            return;
        }
        reach(ReadStep::kOpening, path);
        code = open_and_begin();
        if (!begin_again(looked))
            break;
        if (opening == kOpeningsPerTry) {
            // A file that differs from each look at it is being written, and is read again.
            refuse_as_changed();
            opening_ = failure_;
            return;
        }
        database_.reset();
    }
    if (code != SQLITE_OK && !still_as_read()) {
        refuse_as_changed();
        opening_ = failure_;
        return;
    }
    if (code != SQLITE_OK) {
        opening_ = explained(explain_failure(path_, {sqlite3_errcode(database_.get()), sqlite3_errmsg(database_.get())},
                                             sqlite3_extended_errcode(database_.get())));
        return;
    }
    reach(ReadStep::kBegun, path);
}

int Connection::open_and_begin()
{
    waited_for_lock_ = false;
    sqlite3* database = nullptr;
    // A cache shared with other connections to the path, as the host may switch on for the process, would share their
    // file too, as they opened it and as they found it at their lock.
    int code = sqlite3_open_v2(file_uri(path_).c_str(), &database,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_PRIVATECACHE, read_only_vfs());
    database_.reset(database);
    if (code != SQLITE_OK)
        return code;
    sqlite3_busy_handler(database, wait_while_locked, this);
    // Otherwise a quoted column that the table lacks reads as its own name.
    sqlite3_db_config(database, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // Reading the header takes the lock, or the log's snapshot, that the transaction holds from now on: the file is
    // as it stands now.
    return sqlite3_exec(database, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
}

bool Connection::begin_again(const FileIdentity& looked) const
{
    const std::optional<OpenedFile> locked = at_lock(database_.get());
    // Nothing was read under a lock; and a file emptied since the look is read as a change.
    if (!locked || !may_hold_a_database(locked->file))
        return false;
    // Through the index of a log, SQLite reads one state of the file, whatever a checkpoint writes into it meanwhile;
    // only another file put in place matters, which was not looked at.
    if (reads_through_log(database_.get()))
        return locked->file.device != looked.device || locked->file.inode != looked.inode;
    // A commit that ended between the look and the lock is what this read reads: but the file may as well be one
    // that a copy is writing, which the look would have seen whole or not at all. A copy takes no lock, so a file that
    // this opening waited to lock was changed by the commit that it waited for; looking again would only wait for the
    // next one, behind a tool that commits without a pause.
    if (waited_for_lock_)
        return locked->file.device != looked.device || locked->file.inode != looked.inode;
    return !same_as_looked(looked, locked->file);
}

Connection::~Connection() = default; // closing ends the transaction

Table Connection::query(const std::string& text, std::span<const std::string> values, Outcome& outcome)
{
    if (failure_.code != SQLITE_OK) {
        outcome = failure_;
        return {};
    }
    take_store_line();
    sqlite3_stmt* prepared = nullptr;
    int code = sqlite3_prepare_v2(database_.get(), text.c_str(), -1, &prepared, nullptr);
    const Statement statement(prepared, sqlite3_finalize);
    for (std::size_t i = 0; i < values.size() && code == SQLITE_OK; ++i)
        code = bind_value(prepared, static_cast<int>(i) + 1, values[i]);

    Table table;
    if (code == SQLITE_OK && prepared)
        code = read_rows(prepared, table);
    // Whatever a statement gave may come of a change under the read, such as a copy onto the file that cut it short;
    // even a table found missing, since a copy that has emptied the file leaves a database without tables. Otherwise a
    // statement that names what the file lacks fails alone, and any other failure is the file's.
    if (!still_as_read()) {
        refuse_as_changed();
        code = failure_.code;
    } else if (is_file_failure(code)) {
        fail(explained(explain_failure(path_, {code, sqlite3_errmsg(database_.get())},
                                       sqlite3_extended_errcode(database_.get()))));
    }
    reach(ReadStep::kBetweenReads, path_);
    if (code == SQLITE_OK)
        return table;
    outcome = is_file_failure(code) ? failure_ : Outcome{code, sqlite3_errmsg(database_.get())};
    return {};
}

int Connection::wait_while_locked(void* connection, int tries_before)
{
    Connection& self = *static_cast<Connection*>(connection);
    const Clock::time_point now = Clock::now();
    self.waited_for_lock_ = true;
    if (tries_before == 0) {
        self.locked_since_ = now;
        self.close_seen_ = false;
    }
    // A tool that closes the file last holds it with its log beside it until it is done, its index too until it
    // deletes that, just before the log. A tool in exclusive locking mode also holds the file with a log, and never
    // lets it go: the wait for a close is bounded too. So are all the waits of a load together, which may meet a lock
    // on each of its files, on each of its tries.
    self.close_seen_ = self.close_seen_ || self.log_beside();
    const auto waited = now - self.locked_since_;
    const Clock::duration left = time_left();
    if (waited >= (self.close_seen_ ? kCloseWait : kBusyWait) || left <= Clock::duration::zero())
        return 0;
    const auto left_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    sqlite3_sleep(std::min({tries_before + 1, kLongestPauseMs, left_ms}));
    return 1;
}

bool Connection::still_as_read() const
{
    const std::optional<OpenedFile> locked = at_lock(database_.get());
    if (!locked)
        return true; // nothing was read
    // Through the index of a log, SQLite holds one state of the file for the whole transaction.
    if (reads_through_log(database_.get()))
        return true;
    // A file that became too short for a database after it was looked at is one that a copy has emptied.
    if (!may_hold_a_database(locked->file))
        return false;
    // Otherwise the file is read alone, under a shared lock, which keeps writers in the journal modes from changing
    // it. A writer with a write-ahead log may still take its log into the file, but only through the log's index,
    // which it makes after the log, and which stays beside the file for as long as the lock is held: only a tool that
    // closes last deletes it, under the exclusive lock that this one keeps from it. An index that was not there under
    // the lock came with such a writer. A log that came without it is a writer's, between making the one and the
    // other, that has written nothing to the file; a writer in exclusive locking mode, which keeps the index to
    // itself, takes the exclusive lock before it makes its log.
    const OpenedFile current = as_it_stands(database_.get());
    if (current.beside.index && !locked->beside.index)
        return false;
    return !changed_in_place(locked->file, current.file);
}

bool Connection::log_beside() const
{
    return as_it_stands(database_.get()).beside.log;
}

void Connection::refuse_as_changed()
{
    changed_ = true;
    log_store_trace("%s changed while it was read; the read is refused", path_.c_str());
    fail({SQLITE_BUSY, std::string(kChanged) + ": " + path_});
}

Outcome Connection::explained(Outcome failure) const
{
    std::string found = take_store_line();
    if (found.empty()) {
        found = path_;
        if (failure.code == SQLITE_BUSY) {
            const std::string holder = lock_holder(path_);
            found += ": " + (holder.empty() ? std::string("a writer held a lock on it")
                                            : holder + " holds a write lock on it");
            const auto wait = close_seen_ ? kCloseWait : kBusyWait;
            found += "; a read waits for it " + std::to_string(wait.count()) + " ms at most";
        }
    }
    return {failure.code, failure.message + ": " + found};
}

void Connection::fail(Outcome outcome)
{
    failure_ = std::move(outcome);
}

} // namespace tunevault
