// Finding an input among the keys of a LUT's axis.
#pragma once

#include <cstddef>
#include <span>

namespace awb {

/// The keys on both sides of an input. They are one and the same on a key and beyond either end.
struct KeyBracket {
    size_t lower = 0;
    size_t upper = 0;

    bool is_single() const { return lower == upper; }
};

/// Brackets `x` in ascending keys, of which there must be at least one. The bracket lies within the keys whatever they
/// hold; NaN takes the first.
KeyBracket bracket_keys(std::span<const float> keys, float x);

} // namespace awb
