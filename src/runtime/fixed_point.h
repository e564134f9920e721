// Integer arithmetic that gives the same answer on every machine and never traps.
//
// "Rounded" means to the nearest integer, halves away from zero. Products wrap in the width of their operands.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace awb {

/// n / d toward zero, in the type that the operator would use; 0 when d is 0.
template <std::integral N, std::integral D>
constexpr auto div_trunc(N n, D d) -> decltype(n / d)
{
    using Result = decltype(n / d);
    if (d == 0)
        return 0;
    if constexpr (std::is_signed_v<Result>) {
        if (static_cast<Result>(d) == -1)
            return static_cast<Result>(0 - static_cast<std::make_unsigned_t<Result>>(n));
    }
    return static_cast<Result>(n) / static_cast<Result>(d);
}

/// The remainder of div_trunc; 0 when d is 0.
template <std::integral N, std::integral D>
constexpr auto mod_trunc(N n, D d) -> decltype(n % d)
{
    return d == 0 ? 0 : n - div_trunc(n, d) * d;
}

/// div_trunc of unsigned 32-bit numbers by a divisor that many of them share, at the cost of a multiplication each.
class SharedDivisor {
public:
    constexpr explicit SharedDivisor(uint32_t divisor = 0)
        : divisor_(divisor), multiplier_(divisor > 1 ? UINT64_MAX / divisor + 1 : 0)
    {
    }

    constexpr uint32_t divisor() const { return divisor_; }

    constexpr uint32_t divide(uint32_t n) const
    {
        if (divisor_ <= 1)
            return divisor_ == 0 ? 0 : n;
        // The multiplier is 2^64 / divisor rounded up, and its excess adds less than 2^-32 to a quotient whose
        // fraction is at least 1 / divisor short of the next integer, so the integer part is exact.
        return static_cast<uint32_t>(static_cast<unsigned __int128>(n) * multiplier_ >> 64);
    }

private:
    uint32_t divisor_;
    uint64_t multiplier_;
};

/// sum / count of each channel of a block, by div_trunc. Most blocks count as many pixels in each channel as the block
/// before them did, so the divisor of that count is kept.
class ChannelMeans {
public:
    using Channels = std::array<uint32_t, 3>;

    Channels operator()(const Channels& sums, const Channels& counts)
    {
        if (counts[0] != counts[1] || counts[0] != counts[2])
            return {div_trunc(sums[0], counts[0]), div_trunc(sums[1], counts[1]), div_trunc(sums[2], counts[2])};
        if (counts[0] != last_.divisor())
            last_ = SharedDivisor(counts[0]);
        return {last_.divide(sums[0]), last_.divide(sums[1]), last_.divide(sums[2])};
    }

private:
    SharedDivisor last_;
};

/// a x b, a + b, a - b and a x 2^bits as a 32-bit register keeps them: formed wider, then wrapped. For values from
/// outside, which may be of any size.
constexpr int32_t wrap_mul(int64_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

constexpr int32_t wrap_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(int64_t{a} + b);
}

constexpr int32_t wrap_sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(int64_t{a} - b);
}

constexpr int32_t wrap_shl(int32_t a, int bits)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) << bits);
}

/// n / d rounded; 0 when d is 0. n and half of d are added as a register of T's width adds them, which wraps for a
/// dividend from outside within half a divisor of the end of the range.
template <std::signed_integral T>
constexpr T div_round(T n, T d)
{
    using Bits = std::make_unsigned_t<T>;
    const T half = d < 0 ? -(d / 2) : d / 2;
    const Bits sum = n < 0 ? Bits(Bits(n) - Bits(half)) : Bits(Bits(n) + Bits(half));
    return div_trunc(static_cast<T>(sum), d);
}

constexpr int32_t awb_div_round(int32_t n, int32_t d)
{
    return div_round(n, d);
}

constexpr int64_t awb_div_round64(int64_t n, int64_t d)
{
    return div_round(n, d);
}

/// `percent` of `value`, rounded.
constexpr int32_t percent_of(int32_t value, int32_t percent)
{
    return awb_div_round(value * percent, 100);
}

/// Drops the fraction. A value beyond the range of `To` gives the nearest end, and NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To saturate_cast(From value)
{
    using Limits = std::numeric_limits<To>;
    if (value != value) // NOLINT(misc-redundant-expression): std::isnan is not constexpr
        return 0;
    if (value <= static_cast<From>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<From>(Limits::max()))
        return Limits::max();
    return static_cast<To>(value);
}

/// The same for the nearest integer, halves away from zero.
template <std::integral To, std::floating_point From>
To round_cast(From value)
{
    // Adding a half to a float is exact in a double, and spares the per-block loops a library call.
    if constexpr (std::is_same_v<From, float>)
        return saturate_cast<To>(value + std::copysign(0.5, value));
    else
        return saturate_cast<To>(std::round(value));
}

/// a / b with 512 = 1.0, rounded; 512 when b is 0.
constexpr int32_t awb_ratio_q9(int32_t a, int32_t b)
{
    if (b == 0)
        return 512;
    // From here on a x 512 would overflow, so the divisor is scaled instead.
    constexpr int32_t kLargeDividend = 1 << 21;
    return a < kLargeDividend ? awb_div_round(a * 512, b) : awb_div_round(a, b >> 9);
}

/// Limits `value` to the range between two bounds given in either order.
constexpr int32_t awb_clamp(int32_t value, int32_t a, int32_t b)
{
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

constexpr int32_t awb_square(int32_t value)
{
    return value * value;
}

/// value / 2^bits with halves rounded up, for 1 to 31 bits.
constexpr int32_t awb_shift_round(int32_t value, int bits)
{
    return (value + (1 << (bits - 1))) >> bits;
}

/// The nearest integer square root; 0 below 1 and 32768 above 2^30.
int32_t awb_isqrt(int32_t value);

/// The square root with `fraction_bits` / 2 bits behind the point, rounded down. Takes at most 32 fraction bits.
uint32_t awb_isqrt_frac(uint32_t value, uint32_t fraction_bits);

} // namespace awb
