// A gain part of the way between two others, worked out in floating point apart from the library's arithmetic.
#pragma once

#include <cmath>
#include <cstdint>

#include "chroma_eq/types.h"

namespace awb::test {

/// `share` of the way from `from` to `to`, channel by channel, each rounded to the nearest unit.
inline awb_gain_t mixed(const awb_gain_t& from, const awb_gain_t& to, double share)
{
    const auto channel = [=](double a, double b) { return static_cast<uint32_t>(std::lround(a + (b - a) * share)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

} // namespace awb::test
