// The moments of a read at which another program's change to the file is hardest to get right, for tests to act at.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevault {

enum class ReadStep {
    kOpening,      ///< the store has looked at the file, and SQLite has yet to open it
    kOpeningFile,  ///< as SQLite opens the file, its log, its journal or the log's index, by its name: the store
                   ///< has looked at what stands there, and the default VFS has yet to open it
    kBegun,        ///< the transaction holds its lock and has read the file's first page, and no table yet
    kBetweenReads, ///< a statement has given its rows, and the next has yet to start
};

/// Calls `hook` with the step and the path at each of those moments, until it is set again; empty for none.
void setReadStepHook(std::function<void(ReadStep, const std::string&)> hook);

/// Calls the hook, if there is one. Allocates nothing otherwise, so that SQLite may call it through the store's VFS.
void reach(ReadStep step, std::string_view path);

} // namespace tunevault
