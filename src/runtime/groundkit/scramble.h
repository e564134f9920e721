// The scrambling of the assists' NVRAM blocks. It is a storage format and keeps nothing secret.
#pragma once

#include <cstdint>

#include "chroma_eq/assists.h"

namespace awb {

inline constexpr uint32_t kScrambleRefused = 0xFFFFFFFF;

/// A key from the local time and six random bits; 0 when there is no source of random bits. It is never
/// NVRAM_KEY_PLAIN, as there is no month 15.
uint32_t share_make_key();

constexpr uint32_t share_byte_sum(uint32_t word)
{
    return (word + (word >> 8) + (word >> 16) + (word >> 24)) % 256;
}

/// Scrambles `count` words under a new key, which it stores. Words that `key` shows to be scrambled already are copied.
/// Returns 0, or kScrambleRefused for a null pointer or a copy onto itself.
uint32_t share_scramble_words(uint32_t* key, const uint32_t* in, uint32_t count, uint32_t* out);

/// Undoes that and sets `key` to NVRAM_KEY_PLAIN. Words that are plain already are copied.
uint32_t share_unscramble_words(uint32_t* key, const uint32_t* in, uint32_t count, uint32_t* out);

} // namespace awb
