// The address sanitizer maps fresh pages for every large block, and faulting them in would take most of a run. So freed
// blocks wait here, poisoned, for the next request of their size. Overruns, late uses and leaks show as before.

#include <array>
#include <cstdlib>
#include <new>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <utility>

namespace {

constexpr std::size_t kLargeSize = 64 * 1024;

struct Spare {
    void* block;
    std::size_t size;
};

thread_local std::array<Spare, 64> spares;
thread_local std::size_t next_victim;

void* allocate(std::size_t size)
{
    for (std::size_t i = 0; size >= kLargeSize && i < spares.size(); ++i) {
        if (spares[i].size == size) {
            ASAN_UNPOISON_MEMORY_REGION(spares[i].block, size);
            return std::exchange(spares[i], {}).block;
        }
    }
    return std::malloc(size);
}

Spare& room_for_spare()
{
    for (Spare& spare : spares) {
        if (!spare.block)
            return spare;
    }
    return spares[next_victim++ % spares.size()];
}

void release(void* block)
{
    const std::size_t size = block ? __sanitizer_get_allocated_size(block) : 0;
    if (size < kLargeSize)
        return std::free(block);
    if (__asan_address_is_poisoned(block))
        std::abort(); // freed twice
    ASAN_POISON_MEMORY_REGION(block, size);
    std::free(std::exchange(room_for_spare(), {block, size}).block);
}

} // namespace

// clang-format off
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
// clang-format on

/// For the same reason small blocks come back into use after a few runs. A damaged recording may ask for gigabytes,
/// which are harmless while untouched but not under the sanitizer: they are refused, as on a phone.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1:handle_abort=1:"
           "max_allocation_size_mb=128:allocator_may_return_null=1";
}
