// What stands at a tuning path, looked at without opening it, and what a writer may have left beside it.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

namespace tunevault {

/// SQLite's result code and message, 0 and empty for none.
struct Outcome {
    int code = 0;
    std::string message;
};

/// The file that a path leads to, and its size and time when it was looked at.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

/// Looks at what `path` leads to, following links. Anything but a regular file large enough for a database fails
/// with the code that SQLite gives for it and a line in the system log that says what it is.
///
/// Nothing is opened: an open would wait for a writer to a FIFO, and closing any descriptor of a file drops every
/// lock that this process holds on it, such as that of a read under way on another thread.
///
/// A file that passes gives `identity` from the same look: a change after it is a change of the file looked at,
/// even one that empties it before SQLite reads a byte.
Outcome look_at(const std::string& path, FileIdentity& identity);

/// What stands at `name`, after links, looked at without opening it, as SQLite is about to open it or map it.
enum class Neighbour { kNone, kRegularFile, kOther };

/// Looks at `name` as `look_at` does; anything but a regular file is logged as what it is, as a `role` of `path`
/// (such as "write-ahead log"), and must not be opened: a FIFO would block the open. Allocates nothing, so that
/// SQLite may call it through its VFS.
Neighbour look_beside(const char* path, const char* name, const char* role);

/// Looks at `descriptor`, which has just been opened at `name`, as `look_beside` looks at a name, and logs the same
/// line for anything but a regular file; one that cannot be looked at is taken for a regular file. Allocates nothing.
Neighbour look_at_opened(int descriptor, const char* path, const char* name, const char* role);

/// The size of what stands at `name`, -1 for nothing. Allocates nothing.
off_t size_of(const char* name);

/// The file that `path` leads to now; all 0 when there is none. Allocates nothing.
FileIdentity identity_of(const char* path);

/// The file of `descriptor` now; all 0 when it cannot be looked at. Allocates nothing.
FileIdentity identity_of_descriptor(int descriptor);

/// Whether `now` is the file `before`, written to since by a program that took no lock: same file, other size or
/// time. Another file is not: what was read is the file that stood there.
bool changed_in_place(const FileIdentity& before, const FileIdentity& now);

/// Whether `identity` is the file that `looked` was, as it was then.
bool same_as_looked(const FileIdentity& looked, const FileIdentity& identity);

/// Whether the file of `identity` is long enough to hold a database, as every file that passes `look_at` is.
bool may_hold_a_database(const FileIdentity& identity);

/// Logs that this process may not read `name`, the `role` of `path` (such as "write-ahead log"), and the system's
/// reason, when that is why it could not be opened. Allocates nothing.
void say_why_not_opened(const char* path, const char* name, const char* role);

/// Logs, for a read of `path` that failed with `failure` and SQLite's `extended_code`, what a writer left in the way,
/// when it is one of the states that a writer leaves: a write-ahead log without its index, or a rollback journal to
/// roll back. Answers the failure to report: `failure`, or that of a file that cannot be opened when something else
/// than a regular file stands where the journal would be, which was refused with a line that says what it is.
Outcome explain_failure(const std::string& path, Outcome failure, int extended_code);

/// Logs at warning level what stands in a read's way, and keeps it for `take_store_line`.
[[gnu::format(printf, 1, 2)]] void log_store_line(const char* format, ...);

/// Logs at debug level what a read that is made again found: that is no fault, and a load that still fails says so
/// at error level, naming the file and what was found.
[[gnu::format(printf, 1, 2)]] void log_store_trace(const char* format, ...);

/// The last line that `log_store_line` logged on this thread, and forgets it; empty for none. Each line names the
/// file and what was found, as the message of the failure that it explains should.
std::string take_store_line();

/// Who holds a write lock on the file at `path`, which keeps readers out, as the system's list of locks shows it:
/// "process 4242", or "another connection of this process"; empty when it shows none.
std::string lock_holder(const std::string& path);

} // namespace tunevault
