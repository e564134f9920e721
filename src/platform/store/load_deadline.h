// The one deadline by which every wait of a load for a lock ends, however many files, tries and openings the load has.
#pragma once

#include <chrono>

namespace tunevault {

/// How long the waits of one load for the locks that tools hold on its files take at most, in all. Past it, a lock
/// fails the load at once.
inline constexpr std::chrono::milliseconds kLoadWaits{1000};

/// While it lives, every wait for a lock on this thread ends by one deadline, `kLoadWaits` after it began. One made
/// while another lives on the thread takes that one's deadline. A load runs on the thread that asked for it, and so do
/// SQLite's calls to wait: loads on other threads keep deadlines of their own.
class LoadDeadline {
public:
    LoadDeadline();
    ~LoadDeadline();
    LoadDeadline(const LoadDeadline&) = delete;
    LoadDeadline& operator=(const LoadDeadline&) = delete;

private:
    std::chrono::steady_clock::time_point deadline_;
    bool outermost_;
};

/// What is left of the deadline in force on this thread, none once it has passed; `kLoadWaits` where none is.
std::chrono::steady_clock::duration time_left();

} // namespace tunevault
