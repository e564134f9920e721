/*
 * Turns the fuzzer's bytes into bounded numbers and into edits of records. Bytes are taken from
 * the front by `below`, on which every other choice rests. An edit spends only a few of them, on
 * the kind of value, its width, its place and a seed; a small generator then makes the values. A
 * long run of edits thus costs no more input than a short one, and the same bytes give the same
 * edits.
 */
#include "fuzz/input.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <random>

namespace fuzz {
namespace {

using Random = std::minstd_rand;

/// Plausible values switch features on and get past checks. The others then break what lies behind.
enum class Kind { kOne, kFlag, kIndex, kPercent, kLevel, kSigned, kLimit, kAny, kShare, kFloat, kOddFloat, kMixed };

// Values at the edges of a number of `width` bytes. For two bytes the sign bit is 32768, and its
// neighbours 32767 and 32769 are offered too. Negative powers rely on unsigned wrap-around.
std::uint32_t limit_of(std::size_t width, Random& random)
{
    const std::uint32_t sign = 1u << (8 * width - 1);
    const std::uint32_t power = 1u << random() % (8 * width);
    const std::uint32_t limits[] = {0, ~0u, sign, sign - 1, sign + 1, power, power - 1, -power};
    return limits[random() % std::size(limits)];
}

float odd_float(Random& random)
{
    using Limits = std::numeric_limits<float>;
    // 3e9 is finite but too large for a signed 32-bit integer, and 0 becomes minus zero when the
    // sign is flipped.
    constexpr float kOdd[] = {Limits::quiet_NaN(), Limits::infinity(), Limits::max(), Limits::denorm_min(), 3e9f, 0};
    const float magnitude = kOdd[random() % std::size(kOdd)];
    return random() % 2 ? magnitude : -magnitude;
}

std::uint32_t value_of(Kind kind, std::size_t width, Random& random)
{
    switch (kind) {
    case Kind::kOne:
        return 1;
    case Kind::kFlag:
        return random() % 2;
    case Kind::kIndex:
        return random() % 12;
    case Kind::kPercent:
        return random() % 130;
    case Kind::kLevel:
        return random() % 4200;
    case Kind::kSigned:
        // Wraps below zero on purpose: a remainder of 100 gives 4294966696, which reads as -600 in
        // four bytes and, cut to the low two, still as -600.
        return random() % 1400 - 700;
    case Kind::kLimit:
        return limit_of(width, random);
    case Kind::kAny:
        // The generator stays below 2^31, so without the factor the top bit would never be set.
        return random() * 3;
    case Kind::kShare:
        return std::bit_cast<std::uint32_t>(static_cast<float>(random() % 101) / 100);
    case Kind::kFloat:
        return std::bit_cast<std::uint32_t>(static_cast<float>(random() % 2400) - 400);
    case Kind::kOddFloat:
        return std::bit_cast<std::uint32_t>(odd_float(random));
    case Kind::kMixed:
        break;
    }
    // Holds no kMixed, so the call below goes only one level deep. As `edit_once` asks anew for
    // each value, a mixed run changes its kind from one value to the next.
    constexpr Kind kBlend[] = {Kind::kOne,     Kind::kOne,   Kind::kFlag,   Kind::kIndex,
                               Kind::kPercent, Kind::kLevel, Kind::kSigned, Kind::kLimit};
    return value_of(kBlend[random() % std::size(kBlend)], width, random);
}

} // namespace

std::uint32_t Input::below(std::uint32_t count)
{
    std::uint32_t value = 0;
    // Takes just enough bytes to cover `count`: none for 0 or 1, one up to 256, two for 300. The
    // bytes 1 and 45 then make 301, and 301 % 300 is 1. The range has 64 bits because four steps
    // bring it to 2^32, which would wrap to 0 in 32 bits and keep the loop going.
    for (std::uint64_t range = 1; range < count && !rest_.empty(); range <<= 8) {
        value = value << 8 | rest_.front();
        rest_ = rest_.subspan(1);
    }
    return count == 0 ? 0 : value % count;
}

void Input::edit_once(Bytes record)
{
    constexpr std::size_t kWidths[] = {4, 4, 4, 2, 1};
    constexpr std::size_t kLengths[] = {1, 1, 1, 2, 4, 20, 100, 20000};
    constexpr std::size_t kStrides[] = {1, 1, 1, 1, 2, 3, 7};
    constexpr Kind kKinds[] = {Kind::kOne,      Kind::kFlag,  Kind::kIndex, Kind::kPercent, Kind::kLevel, Kind::kSigned,
                               Kind::kLimit,    Kind::kLimit, Kind::kLimit, Kind::kAny,     Kind::kShare, Kind::kFloat,
                               Kind::kOddFloat, Kind::kMixed, Kind::kMixed, Kind::kMixed};

    const Kind kind = pick(kKinds);
    const bool is_float = kind == Kind::kShare || kind == Kind::kFloat || kind == Kind::kOddFloat;
    const std::size_t width = is_float ? sizeof(float) : pick(kWidths);
    // Rounded down, so no write passes the end of the record. If the record is shorter than one
    // value, `count` is 0 and the loop does not run.
    const std::size_t count = record.size() / width;
    // Switches and counts tend to lead a record.
    const std::size_t first = one_in(4) ? below(4) : below(count);
    const std::size_t stride = pick(kStrides);
    // With first 10, stride 3 and length 4 the end is 22, and the values at 10, 13, 16 and 19 are
    // written.
    const std::size_t end = std::min(count, first + stride * pick(kLengths));
    const bool uniform = one_in(3);
    Random random(below(1 << 16) * 40503 + 1);

    std::uint32_t value = value_of(kind, width, random);
    for (std::size_t i = first; i < end; i += stride) {
        // Copied bytewise, since a part of a record need not be aligned for the width.
        std::memcpy(&record[i * width], &value, width);
        if (!uniform)
            value = value_of(kind, width, random);
    }
}

void Input::edit(Bytes record)
{
    for (std::uint32_t edits = below(4); edits > 0; --edits)
        edit_once(record);
}

} // namespace fuzz
