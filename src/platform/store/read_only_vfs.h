// The only way in which the store lets SQLite reach a file: one that cannot change it, or anything beside it.
#pragma once

#include <optional>

#include "platform/store/file_state.h"

struct sqlite3;

namespace tunevault {

/// The name of a VFS that works through the default one, except that it opens every file read-only and only if it
/// is there and is a regular file, the index of a write-ahead log included, writes and deletes nothing but what readers
/// of a log share in its index, takes no lock above a shared one, and maps no file into memory. A file kept with a
/// write-ahead log reads, when its log is not open, as one kept with a rollback journal: the header that says so is
/// shown changed, never written. SQLite would otherwise make a log to read it through. Registered on first use, with a
/// name of its own for each copy of the library that the process has loaded.
const char* read_only_vfs();

/// Whether the main file of `database`, opened through that VFS, has been read through a write-ahead log's index.
bool reads_through_log(sqlite3* database);

/// What stands beside a database file, whatever it holds.
struct Beside {
    bool log = false;   ///< its write-ahead log
    bool index = false; ///< the log's index, looked for only beside a log
};

/// The file that SQLite opened, and what stands beside it.
struct OpenedFile {
    FileIdentity file;
    Beside beside;
};

/// The main file of `database`, opened through that VFS, as SQLite first held its shared lock on it, before it read
/// a byte; nothing before it was locked.
std::optional<OpenedFile> at_lock(sqlite3* database);

/// The same file as it stands now, by its descriptor, whatever its path leads to now.
OpenedFile as_it_stands(sqlite3* database);

} // namespace tunevault
