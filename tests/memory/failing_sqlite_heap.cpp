/*
 * Wraps SQLite's allocator so that blocks are counted and one request can be refused. The
 * constructor saves the current methods in plain, to which granted calls are passed on, and the
 * destructor puts them back. The countdown belongs to the caller and counts only while watch() has
 * it set.
 */
#include "memory/failing_sqlite_heap.h"

#include <stdexcept>

#include <sqlite3.h>

namespace awb::test {
namespace {

sqlite3_mem_methods plain{};
int64_t block_count = 0;
int64_t* until_failure = nullptr;

bool refuses()
{
    // From a countdown of 2, the third call finds 0 and is refused; later calls find it negative
    // and pass.
    return until_failure && (*until_failure)-- == 0;
}

void* allocate(int size)
{
    if (refuses())
        return nullptr;
    void* block = plain.xMalloc(size);
    block_count += block != nullptr;
    return block;
}

// SQLite reallocates only blocks that it holds, and keeps the old one when this fails.
void* reallocate(void* block, int size)
{
    return refuses() ? nullptr : plain.xRealloc(block, size);
}

void release(void* block)
{
    block_count -= block != nullptr;
    plain.xFree(block);
}

void configure(const sqlite3_mem_methods& methods)
{
    // SQLite accepts a new allocator only while it is shut down, hence this order.
    if (sqlite3_shutdown() != SQLITE_OK || sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK ||
        sqlite3_initialize() != SQLITE_OK)
        throw std::logic_error("SQLite is in use and keeps its allocator");
}

} // namespace

SqliteHeap::SqliteHeap()
{
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &plain);
    sqlite3_mem_methods counting = plain;
    counting.xMalloc = allocate;
    counting.xRealloc = reallocate;
    counting.xFree = release;
    configure(counting);
}

SqliteHeap::~SqliteHeap()
{
    configure(plain);
}

int64_t SqliteHeap::live_blocks()
{
    return block_count;
}

void SqliteHeap::watch(int64_t* countdown)
{
    until_failure = countdown;
}

} // namespace awb::test
