#include "memory/failing_heap.h"

#include <cstdlib>
#include <new>

namespace {

int64_t block_count = 0;
int64_t* until_failure = nullptr;
bool for_good = false;

// On top of malloc, so that the address sanitizer still sees every block.
void* allocate(std::size_t size) noexcept
{
    if (until_failure && ((*until_failure)-- == 0 || (for_good && *until_failure < 0)))
        return nullptr;
    void* block = std::malloc(size);
    block_count += block != nullptr;
    return block;
}

void* allocate_or_throw(std::size_t size)
{
    if (void* block = allocate(size))
        return block;
    throw std::bad_alloc();
}

void release(void* block) noexcept
{
    block_count -= block != nullptr;
    std::free(block);
}

} // namespace

// Every form is replaced, because those of a sanitizer do not call one another.
// clang-format off
void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
// clang-format on

namespace awb::test {

int64_t live_blocks()
{
    return block_count;
}

void AllocationFailure::watch(int64_t* countdown, Refusal refusal)
{
    until_failure = countdown;
    for_good = refusal == Refusal::kEveryLaterOne;
}

} // namespace awb::test
