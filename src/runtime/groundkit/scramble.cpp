#include "runtime/groundkit/scramble.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/debug_files.h"

namespace awb {
namespace {

/// Where each byte of a permuted word comes from, as a shift, the highest byte first.
using ByteOrder = std::array<int, 4>;

/// Every order but the natural one. Stored blocks depend on this sequence.
constexpr auto kByteOrders = [] {
    std::array<ByteOrder, 23> orders{};
    ByteOrder order{24, 16, 8, 0};
    for (ByteOrder& row : orders) {
        std::next_permutation(order.begin(), order.end(), std::greater<>());
        row = order;
    }
    return orders;
}();

uint32_t permute(uint32_t word, const ByteOrder& order)
{
    uint32_t result = 0;
    for (const int shift : order)
        result = result << 8 | (word >> shift & 0xFF);
    return result;
}

uint32_t unpermute(uint32_t word, const ByteOrder& order)
{
    uint32_t result = 0;
    for (const int shift : order) {
        result |= word >> 24 << shift;
        word <<= 8;
    }
    return result;
}

/// Reverses the words, but for an odd last one, and moves the bytes of each. Works in place.
void reverse_words(uint32_t key, const uint32_t* in, uint32_t count, uint32_t* out,
                   uint32_t (*move_bytes)(uint32_t, const ByteOrder&))
{
    uint32_t row = share_byte_sum(key);
    if (count % 2 != 0) {
        --count;
        out[count] = move_bytes(in[count], kByteOrders[row % kByteOrders.size()]);
    }
    for (uint32_t front = 0; front < count / 2; ++front) {
        const ByteOrder& order = kByteOrders[++row % kByteOrders.size()];
        const uint32_t back = count - 1 - front;
        const uint32_t front_word = in[front];
        out[front] = move_bytes(in[back], order);
        out[back] = move_bytes(front_word, order);
    }
}

uint32_t copy_words(const uint32_t* in, uint32_t count, uint32_t* out)
{
    if (in == out)
        return kScrambleRefused;
    std::copy_n(in, count, out);
    return 0;
}

} // namespace

uint32_t share_make_key()
{
    const File random(std::fopen("/dev/urandom", "rb"));
    if (!random)
        return 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_mon + 1) << 28 | local.tm_mday << 23 | local.tm_hour << 18 |
           local.tm_min << 12 | local.tm_sec << 6 | (std::fgetc(random.get()) & 0x3F);
}

uint32_t share_scramble_words(uint32_t* key, const uint32_t* in, uint32_t count, uint32_t* out)
{
    if (!key || !in || !out)
        return kScrambleRefused;
    if (*key != NVRAM_KEY_PLAIN && *key != 0)
        return copy_words(in, count, out);
    *key = share_make_key();
    reverse_words(*key, in, count, out, permute);
    return 0;
}

uint32_t share_unscramble_words(uint32_t* key, const uint32_t* in, uint32_t count, uint32_t* out)
{
    if (!key || !in || !out)
        return kScrambleRefused;
    if (*key == NVRAM_KEY_PLAIN)
        return copy_words(in, count, out);
    reverse_words(*key, in, count, out, unpermute);
    *key = NVRAM_KEY_PLAIN;
    return 0;
}

} // namespace awb
