// Matchers for white-balance gains:
//
//     EXPECT_THAT(gain, GainNear({700, 512, 1100}, 2));
//     EXPECT_THAT(gain, NeutralWithin(3, raw_grey));
#pragma once

#include <ostream>

#include <gmock/gmock.h>

#include "chroma_eq/types.h"

/// How googletest shows a gain.
void PrintTo(const awb_gain_t& gain, std::ostream* out);

namespace awb::test {

/// Every channel lies within `percent` of that of `expected`; with 0, it is the same.
testing::Matcher<const awb_gain_t&> GainNear(const awb_gain_t& expected, double percent = 0);

/// The gain makes the raw colour (`r`, `g`, `b`) grey: red and blue end within `percent` of green.
testing::Matcher<const awb_gain_t&> NeutralWithin(double percent, double r, double g, double b);

/// The same for any colour with the members `r`, `g` and `b`.
template <class Color>
testing::Matcher<const awb_gain_t&> NeutralWithin(double percent, const Color& raw)
{
    return NeutralWithin(percent, raw.r, raw.g, raw.b);
}

} // namespace awb::test
