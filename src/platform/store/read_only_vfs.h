// The only way in which the store lets SQLite reach a file: one that cannot change it, or anything beside it.
#pragma once

struct sqlite3;

namespace tunevault {

/// The name of a VFS that works through the default one, except that it opens every file read-only and only if it
/// is there and is a regular file, the index of a write-ahead log included, writes and deletes nothing but what readers
/// of a log share in its index, takes no lock above a shared one, and maps no file into memory. A file kept with a
/// write-ahead log reads, when its log is not open, as one kept with a rollback journal: the header that says so is
/// shown changed, never written. SQLite would otherwise make a log to read it through. Registered on first use.
const char* read_only_vfs();

/// Whether the main file of `database`, opened through that VFS, has been read through a write-ahead log's index.
bool reads_through_log(sqlite3* database);

/// Whether opening the main file of `database` found an empty write-ahead log without its index, as a writer leaves
/// it between making the one and the other.
bool found_log_being_made(sqlite3* database);

} // namespace tunevault
