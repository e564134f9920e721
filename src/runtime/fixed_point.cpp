#include "runtime/fixed_point.h"

namespace awb {
namespace {

uint32_t floor_sqrt(uint64_t value)
{
    uint64_t root = 0;
    uint64_t bit = uint64_t{1} << 62;
    while (bit > value)
        bit >>= 2;
    for (; bit != 0; bit >>= 2) {
        const uint64_t trial = root + bit;
        root >>= 1;
        if (value >= trial) {
            value -= trial;
            root += bit;
        }
    }
    return static_cast<uint32_t>(root);
}

} // namespace

int32_t awb_isqrt(int32_t value)
{
    if (value < 1)
        return 0;
    if (value >= 1 << 30)
        return 1 << 15;
    const auto below = static_cast<int32_t>(floor_sqrt(value));
    const int32_t above = below + 1;
    return awb_square(above) - value < value - awb_square(below) ? above : below;
}

uint32_t awb_isqrt_frac(uint32_t value, uint32_t fraction_bits)
{
    return floor_sqrt(uint64_t{value} << (std::min(fraction_bits, 32u) & ~1u));
}

} // namespace awb
