// Watches the C++ heap of the whole process, the library's included.
#pragma once

#include <cstddef>

namespace bench {

/// Calls of `operator new` so far.
std::size_t allocation_count();

/// Bytes that are allocated now, by any allocator.
std::size_t heap_in_use();

} // namespace bench
