/*
 * Replaces the global `operator new` and `operator delete` with counting ones over malloc, and
 * asks malloc itself for the bytes in use.
 */
#include "bench/heap.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::size_t allocations = 0;

} // namespace

// The array and the non-throwing forms come here too.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace bench {

std::size_t allocation_count()
{
    return allocations;
}

std::size_t heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped on their own and missing from `uordblks`; `hblkhd` adds them.
    return info.uordblks + info.hblkhd;
}

} // namespace bench
