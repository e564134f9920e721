/*
 * Pins down the integer and float helpers at the edges where plain C++ would trap, overflow or
 * lose precision. Division, saturation and roots come first, then interpolation, then plane
 * geometry. Most tests are tables of inputs and expected results, and the static assertions repeat
 * two of the division cases at compile time. The expected values also fix what happens on a zero
 * divisor, an empty table or a degenerate line, so callers can depend on those answers.
 */
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/fixed_point.h"
#include "runtime/geometry.h"
#include "runtime/interpolate.h"
#include "support/printing.h"

namespace awb {
namespace {

// Evaluated by the compiler, which refuses a sum that overflows instead of wrapping it.
static_assert(awb_div_round(INT32_MAX - 4095, 1 << 20) == -2047);
// Half the divisor is applied away from zero before dividing: INT32_MIN - 1 wraps to INT32_MAX,
// hence the positive quotient.
static_assert(awb_div_round(INT32_MIN, 2) == INT32_MAX / 2);

TEST(FixedPoint, DivisionRoundsHalvesAwayFromZeroAndNeverTraps)
{
    // For -7 / 2 the sum is -7 - 1 = -8 and the quotient -4, while 4 / 3 becomes 5 / 3 = 1. A zero
    // divisor gives 0.
    const struct {
        int32_t n, d, quotient;
    } cases[] = {{7, 2, 4},
                 {-7, 2, -4},
                 {7, -2, -4},
                 {-7, -2, 4},
                 {4, 3, 1},
                 {5, 0, 0},
                 {INT32_MIN, -1, INT32_MIN},
                 // A register's values within half a divisor of either end wrap before they are divided.
                 {INT32_MAX - 4095, 1 << 20, -2047},
                 {INT32_MIN, 2, INT32_MAX / 2},
                 {INT32_MIN + 1, -4, -(INT32_MAX / 4)}};
    for (const auto& [n, d, quotient] : cases)
        EXPECT_EQ(awb_div_round(n, d), quotient) << n << " / " << d;
    // The dividend needs more than 32 bits, and its half is again rounded away from zero.
    EXPECT_EQ(awb_div_round64(-(int64_t{7} << 40) - 1, 2), -(int64_t{7} << 39) - 1);
    // The built-in operators have undefined behaviour for the lowest value and -1; these helpers
    // return a fixed answer.
    EXPECT_EQ(div_trunc(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(div_trunc(7u, UINT32_MAX), 0u);
    EXPECT_EQ(mod_trunc(INT32_MIN, -1), 0);
}

TEST(FixedPoint, SharedDivisorGivesTheQuotientsOfAPlainDivision)
{
    // The multiplier's error is largest for dividends near 2^32 and divisors that are no power of two.
    constexpr uint32_t kDivisors[] = {
        1, 2, 3, 7, 10, 255, 256, 641, 1000, 65535, 65536, 1u << 31, 2863311531u, UINT32_MAX - 1, UINT32_MAX};
    for (const uint32_t d : kDivisors) {
        const SharedDivisor divisor(d);
        // A quotient that is off by one shows up right at a multiple of the divisor or just below
        // it. For the largest divisor d + 1 wraps to 0, which is still a valid dividend.
        const uint32_t near_multiples[] = {d - 1, d, d + 1, UINT32_MAX / d * d - 1, UINT32_MAX / d * d};
        for (const uint32_t n : near_multiples)
            EXPECT_EQ(divisor.divide(n), n / d) << n << " / " << d;
        for (const uint32_t n : {0u, 1u, 12345678u, UINT32_MAX - 1, UINT32_MAX})
            EXPECT_EQ(divisor.divide(n), n / d) << n << " / " << d;
    }
    EXPECT_EQ(SharedDivisor(0).divide(5), 0u);
}

TEST(FixedPoint, ChannelMeansFollowTheCountsOfEachBlock)
{
    const struct {
        std::array<uint32_t, 3> sums, counts, means;
    } blocks[] = {
        {{1000, 2001, 3002}, {10, 10, 10}, {100, 200, 300}}, {{1000, 2001, 3002}, {10, 10, 10}, {100, 200, 300}},
        {{999, 2000, 3001}, {9, 9, 9}, {111, 222, 333}}, // a new count
        {{999, 2000, 3001}, {9, 10, 0}, {111, 200, 0}},  // three different counts, one of them 0
        {{999, 2000, 3001}, {0, 0, 0}, {0, 0, 0}},           {{UINT32_MAX, 7, 0}, {1, 1, 1}, {UINT32_MAX, 7, 0}},
    };
    // One object handles all the blocks in order, so anything it kept from an earlier count would
    // show in the next block. Means drop their fraction: 2000 / 9 is 222.
    ChannelMeans means;
    for (const auto& [sums, counts, expected] : blocks)
        EXPECT_EQ(means(sums, counts), expected) << counts[0] << ", " << counts[1] << ", " << counts[2];
}

TEST(FixedPoint, FloatsSaturate)
{
    EXPECT_EQ(saturate_cast<int32_t>(-2.9f), -2);
    // The float is one more than INT32_MAX, so an ordinary cast would be undefined.
    EXPECT_EQ(saturate_cast<int32_t>(2147483648.0f), INT32_MAX);
    EXPECT_EQ(saturate_cast<int32_t>(-INFINITY), INT32_MIN);
    EXPECT_EQ(saturate_cast<uint16_t>(-1.0), 0);
    EXPECT_EQ(saturate_cast<int32_t>(NAN), 0);
}

TEST(FixedPoint, RatioOfLargeSumsDoesNotOverflow)
{
    // Without a denominator the ratio is 512, which stands for 1.
    EXPECT_EQ(awb_ratio_q9(1000, 0), 512);
    EXPECT_EQ(awb_ratio_q9(300, 200), 768);
    // The numerator times 512 does not fit in 32 bits, though the ratio is just 1.5.
    EXPECT_EQ(awb_ratio_q9(3 << 28, 1 << 29), 768);
}

TEST(FixedPoint, SquareRootIsTheNearest)
{
    // The step grows with the value, by about 2%, so small values are all tested and the loop
    // still reaches 2^30 quickly.
    for (int32_t value = 0; value < 1 << 30; value += 1 + value / 50)
        ASSERT_EQ(awb_isqrt(value), std::lround(std::sqrt(value))) << value;
    EXPECT_EQ(awb_isqrt(-4), 0);
    // The nearest root holds for the range of the loop; at INT32_MAX the result is 32768, the root
    // of 2^30, and not about 46341.
    EXPECT_EQ(awb_isqrt(INT32_MAX), 32768);
    EXPECT_EQ(awb_isqrt_frac(2, 16), 362u); // 1.414 x 256
}

TEST(Interpolation, HoldsTheEndValuesBeyondTheEnds)
{
    const std::array keys{0, 10, 20};
    const std::array values{100, 200, 0};
    // The same curve is expressed in three ways, which must agree. At 19 the falling part gives
    // 200 - 0.9 x 200 = 20.
    const std::pair<int32_t, int32_t> cases[] = {{-15, 100}, {0, 100}, {5, 150}, {10, 200}, {19, 20}, {INT32_MAX, 0}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(awb_interp_curve(x, keys, values), expected) << x;
        EXPECT_EQ(awb_interp_uniform_table(x, values, 10), expected) << x;
        EXPECT_EQ(awb_interp_3pt(x, 0, 10, 20, 100, 200, 0), expected) << x;
    }
    // The keys may descend: 12 is 8 / 10 of the way from 20 to 10, which gives 180. Equal keys
    // give the first value.
    EXPECT_EQ(awb_interp_linear(12, 20, 10, 100, 200), 180);
    EXPECT_EQ(awb_interp_linear(12, 10, 10, 100, 200), 100);
    EXPECT_EQ(awb_interp_curve(5, {}, {}), 0);
    EXPECT_EQ(awb_interp_uniform_table(5, values, 0), 0);
}

TEST(Interpolation, StepLimitedCreepsWhenTheLineWouldStall)
{
    // 10% of the distance, but at least 5.
    EXPECT_EQ(awb_interp_step_limited(10, 5, 0, 100, 0, 200), 20);
    // 10% of 20 is just 2, so the minimum of 5 takes over, with the sign of the target.
    EXPECT_EQ(awb_interp_step_limited(10, 5, 0, 100, 0, -20), -5);
    // The minimum step must not overshoot a target that is nearer than 5.
    EXPECT_EQ(awb_interp_step_limited(10, 5, 0, 100, 0, 3), 3);
}

TEST(Interpolation, ColourTemperatureIsLinearInMired)
{
    const std::array ccts{2000, 2500, 4000, 5000, 8000};
    const std::array positions{-400, -300, -200, -100, 0};
    // The position is half-way between 2500 K and 4000 K, which are 400 and 250 mired, so the
    // result is 325. A blend in kelvin would give 3250 K instead of about 3077 K.
    EXPECT_EQ(interp_mired(-250, ccts, positions).mired, 325);
    EXPECT_EQ(awb_interp_cct_mired(ccts, positions, 300, 50), 1'000'000 / 325);
    EXPECT_EQ(interp_mired(-900, ccts, positions).cct, 2000);
    EXPECT_EQ(interp_mired(50, ccts, positions).cct, 8000);
}

TEST(Geometry, LinesAndPoints)
{
    EXPECT_EQ(awb_dist_approx({0, 0}, {3, -4}), 5u);
    // The crossing lies beyond both points of the first line, so lines are extended past the
    // points that define them.
    EXPECT_EQ(awb_line_intersect({0, 0}, {2, 1}, {10, -7}, {10, 9}), (awb_xy_t{10, 5}));
    EXPECT_EQ(awb_line_intersect({0, 0}, {2, 1}, {0, 5}, {4, 7}), std::nullopt);
    EXPECT_EQ(awb_reflect_point({7, 1}, {1, 1}, {5, 5}), (awb_xy_t{1, 7}));
    // With both axis points equal there is no line, and the point is mirrored through that single
    // point instead.
    EXPECT_EQ(awb_reflect_point({7, 1}, {1, 1}, {1, 1}), (awb_xy_t{-5, 1}));

    const std::array<awb_xy_t, 4> diamond{{{0, 10}, {10, 0}, {0, -10}, {-10, 0}}};
    // (5, 5) lies exactly on an edge and counts as inside.
    EXPECT_TRUE(awb_point_in_quad({5, 5}, diamond));
    EXPECT_FALSE(awb_point_in_quad({6, 5}, diamond));

    // A vertical line has no slope, so the coefficients must not depend on one. Moving x = 1 by 3
    // gives x = 4, where (4, 9) evaluates to 0.
    const LineF32 vertical = awb_line_coeffs_f32(1, 2, 1, 0);
    EXPECT_FLOAT_EQ(awb_line_eval_f32(awb_line_offset_f32(vertical, 3), 4, 9), 0);
}

} // namespace
} // namespace awb
