/*
 * Three factory functions wrap gmock matchers so that tests can compare white-balance gains.
 * GainNear measures each channel against an expected gain, NeutralWithin measures the colour cast
 * that a gain leaves on a raw colour, and ChannelsWithin checks the range of the channels. The
 * first two also write the measured deviation into the failure message.
 */
#include "support/gain_matchers.h"

#include <cmath>

namespace awb::test {
namespace {

// Signed deviation in percent: 714 against 700 gives 2. Testing for equality first makes 0 against
// 0 count as no deviation instead of NaN; any other value against 0 gives infinity and fails a
// finite tolerance.
double percent_off(double actual, double expected)
{
    return actual == expected ? 0 : (actual / expected - 1) * 100;
}

MATCHER_P2(IsNear, expected, percent,
           std::string(negation ? "is not" : "is") + " within " + testing::PrintToString(percent) + "% of " +
               testing::PrintToString(expected))
{
    const double r = percent_off(arg.r, expected.r);
    const double g = percent_off(arg.g, expected.g);
    const double b = percent_off(arg.b, expected.b);
    *result_listener << "which is off by " << r << "%, " << g << "% and " << b << '%';
    return std::abs(r) <= percent && std::abs(g) <= percent && std::abs(b) <= percent;
}

MATCHER_P2(IsNeutral, percent, raw,
           std::string(negation ? "does not leave" : "leaves") + " the colour neutral within " +
               testing::PrintToString(percent) + '%')
{
    const double cast = sim::cast_percent(raw, arg);
    *result_listener << "which leaves a cast of " << cast << "%, where " << sim::white_gain(raw) << " would leave none";
    return cast <= percent;
}

} // namespace

testing::Matcher<const awb_gain_t&> ChannelsWithin(uint32_t gain_max)
{
    // The lower bound of 1 rejects a channel of zero.
    const auto in_range = testing::AllOf(testing::Ge(1u), testing::Le(gain_max));
    return testing::AllOf(testing::Field("r", &awb_gain_t::r, in_range), testing::Field("g", &awb_gain_t::g, in_range),
                          testing::Field("b", &awb_gain_t::b, in_range));
}

testing::Matcher<const awb_gain_t&> GainNear(const awb_gain_t& expected, double percent)
{
    return IsNear(expected, percent);
}

testing::Matcher<const awb_gain_t&> NeutralWithin(double percent, const sim::Color& raw)
{
    return IsNeutral(percent, raw);
}

} // namespace awb::test
