// Logarithms and their inverses from constant tables.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace awb {

inline constexpr int32_t kMax12Bit = 4095;

using Table12Bit = std::array<int32_t, kMax12Bit + 1>;
extern const Table12Bit kLog2Table;
extern const Table12Bit kLog2Over16Table;
extern const Table12Bit kReciprocalTable;

/// 256 x log2(value) for a value limited to 12 bits; 0 for 0.
inline int32_t awb_log2_at(int32_t value)
{
    return kLog2Table[std::clamp(value, 0, kMax12Bit)];
}

/// 256 x log2(value / 16), piecewise linear, for a value limited to 12 bits; 0 up to 16.
inline int32_t awb_log2_16_at(int32_t value)
{
    return kLog2Over16Table[std::clamp(value, 0, kMax12Bit)];
}

/// The fraction bits of a reciprocal.
inline constexpr int kReciprocalBits = 18;

/// 4095 x 2^18 / value for a value limited to 12 bits; 0 for 0.
inline int32_t awb_recip_at(int32_t value)
{
    return kReciprocalTable[std::clamp(value, 0, kMax12Bit)];
}

/// 256 x log2 of the 8-bit values.
std::span<const int32_t, 256> awb_get_log2_lut();

/// The inverse of awb_log2_16_at. It gives 4 at and below 0, and extrapolates above 2048.
int32_t awb_log2_inverse(int32_t log);

/// 16384 x log10(ratio / 512) for a ratio limited to 52..2047.
int32_t awb_log10_q14(int32_t ratio);

/// The ratio in 1..2047 whose awb_log10_q14 is nearest.
int32_t awb_exp10_q14(int32_t log);

/// The same for a logarithm given as 256 x log2.
int32_t awb_exp10_q14_scaled(int32_t log2);

} // namespace awb
