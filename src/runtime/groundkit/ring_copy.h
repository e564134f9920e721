// Straightening a ring buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace awb {

/// Copies a ring of `length` bytes, starting at `offset` and wrapping round.
inline void share_ring_copy(const void* source, void* destination, int32_t length, int32_t offset)
{
    if (length < 1)
        return;
    const auto* ring = static_cast<const std::byte*>(source);
    const int64_t start = std::max<int64_t>((int64_t{offset} + length) % length, 0);
    std::rotate_copy(ring, ring + start, ring + length, static_cast<std::byte*>(destination));
}

} // namespace awb
