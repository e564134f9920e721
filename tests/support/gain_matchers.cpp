#include "support/gain_matchers.h"

#include <cmath>

void PrintTo(const awb_gain_t& gain, std::ostream* out)
{
    *out << '(' << gain.r << ", " << gain.g << ", " << gain.b << ')';
}

namespace awb::test {
namespace {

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

MATCHER_P3(IsNeutral, percent, red_to_green, blue_to_green,
           std::string(negation ? "does not leave" : "leaves") + " grey neutral within " +
               testing::PrintToString(percent) + '%')
{
    const double r = percent_off(arg.r * red_to_green, arg.g);
    const double b = percent_off(arg.b * blue_to_green, arg.g);
    *result_listener << "which leaves red off by " << r << "% and blue by " << b << '%';
    return arg.g > 0 && std::abs(r) <= percent && std::abs(b) <= percent;
}

} // namespace

testing::Matcher<const awb_gain_t&> GainNear(const awb_gain_t& expected, double percent)
{
    return IsNear(expected, percent);
}

testing::Matcher<const awb_gain_t&> NeutralWithin(double percent, double r, double g, double b)
{
    return IsNeutral(percent, r / g, b / g);
}

} // namespace awb::test
