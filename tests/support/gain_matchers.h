// Matchers for white-balance gains:
//
//     EXPECT_THAT(gain, GainNear({700, 512, 1100}, 2));
//     EXPECT_THAT(gain, NeutralWithin(3, raw_grey));
#pragma once

#include <gmock/gmock.h>

#include "chroma_eq/types.h"
#include "simulator/sensor.h"
#include "support/printing.h"

namespace awb::test {

/// Every channel lies within `percent` of that of `expected`; with 0, it is the same.
testing::Matcher<const awb_gain_t&> GainNear(const awb_gain_t& expected, double percent = 0);

/// After the gain, the largest channel of `raw` exceeds its smallest by `percent` at most.
testing::Matcher<const awb_gain_t&> NeutralWithin(double percent, const sim::Color& raw);

/// Every channel lies from 1 to `gain_max`, which an ISP takes.
testing::Matcher<const awb_gain_t&> ChannelsWithin(uint32_t gain_max);

} // namespace awb::test
