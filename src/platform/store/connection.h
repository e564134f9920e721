// One read transaction on a file that other programs may change while it is read.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>

#include "platform/store/columns.h"
#include "platform/store/file_state.h"

struct sqlite3;

namespace tunevault {

/// Every read that it makes sees one committed state of the file, one that was current while it read; it fails a
/// read that it cannot be sure of. It creates and deletes nothing, writes nothing but what every reader of a log
/// writes in the log's index, and holds its lock until it goes.
class Connection {
public:
    /// Opens `path` through the store's read-only VFS and begins a transaction, which takes its lock at the first
    /// statement. `opening` says whether that went.
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Outcome& opening() const { return opening_; }

    /// Runs `text` with `values` for its placeholders and gives its rows, or nothing and the error in `outcome`.
    /// A failure other than that of the statement itself, such as a lock, a damaged file or a change found,
    /// fails every later read too, at once.
    Table query(const std::string& text, std::span<const std::string> values, Outcome& outcome);

    /// Whether a read found that the file may have changed under the transaction.
    bool changed() const { return changed_; }

private:
    /// SQLite's busy handler: whether to try again to lock the file, which another program holds. A load waits a
    /// little for a commit, and longer for a tool that closes the file last, which holds it until it is done; never
    /// past the deadline of the load under way.
    static int wait_while_locked(void* connection, int tries_before);
    /// Opens the file and begins the transaction, and answers SQLite's code.
    int open_and_begin();
    /// Whether the file that the transaction locked is not the one that was `looked` at, so that it has to be looked
    /// at again before it is read.
    bool begin_again(const FileIdentity& looked) const;
    /// Whether the file that SQLite opened is as it stood when the transaction locked it, so that what was read, or
    /// failed to be, is of one state of the file.
    bool still_as_read() const;
    /// Whether a write-ahead log stands beside the file, whatever it holds.
    bool log_beside() const;
    void refuse_as_changed();
    /// `failure` of the file with what the store found: the line that it logged for the failure, which names the
    /// file, or else the file and, for a lock, who holds it.
    Outcome explained(Outcome failure) const;
    void fail(Outcome outcome);

    std::string path_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_;
    Outcome opening_;
    Outcome failure_; ///< what fails every read from now on
    bool changed_ = false;
    std::chrono::steady_clock::time_point locked_since_; ///< when the file was first found locked, in this wait
    bool close_seen_ = false;      ///< in this wait, the file was found held with its log beside it
    bool waited_for_lock_ = false; ///< this opening waited for a writer's lock before it took its own
};

} // namespace tunevault
