// The moments of a read at which another program's change to the file is hardest to get right, for tests to act at.
#pragma once

#include <functional>
#include <string>

namespace tunevault {

enum class ReadStep {
    kOpening,      ///< the store has looked at the file, and SQLite has yet to open it
    kBegun,        ///< the transaction holds its lock and has read the file's first page, and no table yet
    kBetweenReads, ///< a statement has given its rows, and the next has yet to start
};

/// Calls `hook` with the step and the path at each of those moments, until it is set again; empty for none.
void setReadStepHook(std::function<void(ReadStep, const std::string&)> hook);

/// Calls the hook, if there is one.
void reach(ReadStep step, const std::string& path);

} // namespace tunevault
