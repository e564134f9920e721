// SQLite's allocator, replaced so that a test can count SQLite's blocks and refuse one. For one thread only.
#pragma once

#include <cstdint>

namespace awb::test {

/// Puts the counting allocator under SQLite until the object goes. No connection may be open at either end.
class SqliteHeap {
public:
    SqliteHeap();
    ~SqliteHeap();
    SqliteHeap(const SqliteHeap&) = delete;
    SqliteHeap& operator=(const SqliteHeap&) = delete;

    /// SQLite's blocks that have been allocated and not yet freed.
    static int64_t live_blocks();

    /// Refuses one allocation or reallocation: the first `granted` inside `run` succeed, and so do all after the next.
    template <typename Function>
    static bool run_refusing_one(int64_t granted, Function function)
    {
        watch(&granted);
        function();
        watch(nullptr);
        return granted < 0;
    }

private:
    static void watch(int64_t* countdown);
};

} // namespace awb::test
