// The two files that a database handle reads.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/store/load_deadline.h"
#include "platform/store/sql_handle.h"

namespace awb {

/// The error lines of a handle. While a try of a read is under way they are held, until it is known whether the try
/// is read again: one that is read again prints none, and a file's failure, which fails each later read of that
/// file in the try at once, is printed once. Outside a try a line is printed at once.
class ErrorLines {
public:
    /// Prints `line`, which reports `code` of `sql`, or holds it.
    void add(const tunevault::SQLHandle* sql, int code, std::string line);

private:
    friend class HeldLines;

    struct Line {
        const tunevault::SQLHandle* sql;
        bool failure; ///< of the file, not of a statement
        std::string line;
    };

    bool holding_ = false;
    std::vector<Line> held_;
};

/// A connection is null when the flags left its file out. One that was closed stays, and reads nothing.
struct Connections {
    explicit Connections(const char* owner_name) : owner(owner_name) {}
    ~Connections();
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    const char* owner; ///< the handle's name in the log
    tunevault::SQLHandle* sqlHandleMap = nullptr;
    tunevault::SQLHandle* sqlHandleParam = nullptr;
    mutable ErrorLines lines; ///< what reporting an error changes, however the handle is held
};

/// While it lives, a read is under way: it holds the error lines of `connections`, and prints them when it goes.
/// `read_again` forgets them, and puts back the errors that the connections had when it began, so that nothing of a
/// try that is read again is printed or stays. A file's failure that an earlier read met is forgotten as it begins:
/// that read said so. Within another, it leaves all to that one.
class HeldLines {
public:
    explicit HeldLines(const Connections& connections);
    ~HeldLines();
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;

    void read_again();

    /// For a read that failed: holds a line for each file that failed it, unless a held line says that already.
    /// `db_getErrCode` says only the first error that it finds, which may be one of the other file's statements.
    void name_failed_files();

private:
    const Connections& connections_;
    const bool outermost_;
    std::array<tunevault::ErrorBeforeTries, 2> before_; ///< of the key/map connection and of the parameter connection
};

/// Logs and answers the error of the key/map connection or, failing that, of the parameter connection; 0 for none.
int db_getErrCode(const Connections& connections);

/// The error of a read that the file failed, such as one that ran out of memory or found the file locked or damaged;
/// 0 for none. A statement that names a table the file lacks is no such failure: files may leave tables out.
int failed_read(const tunevault::SQLHandle* sql);

/// Logs that a read found a file changed under it on each of its tries.
void log_changed_each_time(const Connections& connections);

/// Runs `read`, which answers an error code, in one read transaction on each file: a commit between two of its reads
/// cannot split what it reads. When a file changed under it, so that it failed, it runs again,
/// `tunevault::kReadAttempts` times in all; what a try that is read again logged is not printed, and a read that fails
/// says once which file failed it. Its waits for both files, over all its tries, end by one deadline. Whoever reads
/// for it must take back what a failed try read.
template <class Read>
int read_consistently(const Connections& connections, Read read)
{
    const tunevault::LoadDeadline one_deadline;
    bool changed_each_time = false;
    const int error = [&] {
        HeldLines lines(connections);
        for (int attempt = 1;; ++attempt) {
            const tunevault::ReadScope map_scope(connections.sqlHandleMap);
            const tunevault::ReadScope param_scope(connections.sqlHandleParam);
            const int failure = read();
            const bool changed = failure != 0 && (map_scope.changed() || param_scope.changed());
            if (!changed || attempt == tunevault::kReadAttempts) {
                changed_each_time = changed;
                if (failure != 0)
                    lines.name_failed_files();
                return failure;
            }
            lines.read_again();
        }
    }();
    // After the lines of the last try, which say which file changed.
    if (changed_each_time)
        log_changed_each_time(connections);
    return error;
}

} // namespace awb
