/*
 * Builds synthetic colours at a known place relative to the light locus and checks which cast the
 * preference shift leaves in them. The fixture fills the tuning tables with plain values, a test
 * changes the few it is about, and expect_cast compares the resulting factors with those of the
 * colour that should remain. The last test stands apart and reads points from a curve by light,
 * light value and mode.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "preference/class_shift.h"
#include "preference/spatial_curve.h"

namespace awb {
namespace {

constexpr double kDecade = 16384;

/// A colour `along` the locus toward warm and `across` it toward magenta. The locus has the slope -1.
Rgb color_at(double along, double across)
{
    // A log of 0 gives the neutral level 100000, and a log of 16384 gives ten times that.
    const auto channel = [](double log) {
        return static_cast<int32_t>(std::lround(1e5 * std::pow(10, log / kDecade)));
    };
    // Turning the axes by 45 degrees makes `along` raise red and lower blue by the same log, while
    // `across` moves both the same way. Green stays fixed, so color_at(0, 0) is neutral.
    return {channel((along + across) / std::sqrt(2)), 100000, channel((across - along) / std::sqrt(2))};
}

/// Leaves all of the position beyond 2000 in bright light and half of it in dim, and balances any offset away.
class ClassShiftTest : public testing::Test {
protected:
    ClassShiftTest()
    {
        for (int kind = 0; kind < AWB_PREFER_CLASSES; ++kind) {
            tables.threshold[kind] = 2000;
            tables.lv[kind] = {20, 80};
            for (int i = 0; i < AWB_PREFER_POSITION_POINTS; ++i) {
                tables.dim_percent[kind][i] = 50;
                tables.along[kind].keys[i] = tables.along[kind].shift[i] = i * AWB_PREFER_POSITION_STEP;
                // 5000 exceeds the offsets these tests use, so an offset goes entirely unless a
                // test lowers a limit.
                tables.limit[kind].above[i] = tables.limit[kind].below[i] = 5000;
                tables.factors[kind].position[i] = kUnityFactor;
            }
            for (int i = 0; i < AWB_PREFER_OFFSET_POINTS; ++i)
                tables.factors[kind].above[i] = tables.factors[kind].below[i] = kUnityFactor;
        }
    }

    /// The factors that are left should be those of the colour `cast`.
    void expect_cast(int32_t light, const Rgb& color, int32_t light_value, const Rgb& cast) const
    {
        const awb_rb_factor_t left =
            shift_for_light({tables, refinement, {-128, 128}}, light, color, light_value).total;
        // A ratio of 1 is 512 here; the tolerance leaves room for rounding colours and factors to
        // integers.
        EXPECT_NEAR(left.r, 512.0 * cast.r / cast.g, 3) << "light " << light << " at " << light_value;
        EXPECT_NEAR(left.b, 512.0 * cast.b / cast.g, 3) << "light " << light << " at " << light_value;
    }

    awb_prefercolor_Param tables{};
    awb_refinement_Param refinement{};
};

TEST_F(ClassShiftTest, LeavesThePositionBeyondTheThreshold)
{
    expect_cast(AWB_LIGHT_T, color_at(4000, 300), 80, color_at(2000, 0));
    expect_cast(AWB_LIGHT_WF, color_at(4000, -300), 20, color_at(1000, 0));
    // Light value 50 lies half-way from dim to bright, so half of the dim 50% is taken: 2000 x
    // 0.75 = 1500.
    expect_cast(AWB_LIGHT_T, color_at(4000, 0), 50, color_at(1500, 0));
    // The threshold applies to the magnitude, so -3000 keeps -1000.
    expect_cast(AWB_LIGHT_S, color_at(-3000, 0), 80, color_at(-1000, 0));
    expect_cast(AWB_LIGHT_T, color_at(1900, 300), 80, color_at(0, 0));
    for (const int32_t light : {AWB_LIGHT_STB, AWB_LIGHT_F, AWB_LIGHT_CWF, AWB_LIGHT_D, AWB_LIGHT_DF, AWB_LIGHT_NONNEU})
        expect_cast(light, color_at(4000, 0), 80, color_at(0, 0));
}

TEST_F(ClassShiftTest, LeavesTheOffsetBeyondTheLimitOfItsSide)
{
    std::fill_n(tables.limit[kPreferTungsten].above, AWB_PREFER_POSITION_POINTS, 200);
    // Above the locus 800 - 200 = 600 of the offset remains; the side below still has its limit of
    // 5000.
    expect_cast(AWB_LIGHT_T, color_at(4000, 800), 80, color_at(2000, 600));
    expect_cast(AWB_LIGHT_T, color_at(4000, -800), 80, color_at(2000, 0));

    // Half-way through the span, the limit lies half-way between the offset and the tuned one.
    refinement.limit_blend_enable = 1;
    refinement.limit_blend_span[kPreferTungsten] = 4000;
    // The effective limit is (800 + 200) / 2 = 500, which leaves 300.
    expect_cast(AWB_LIGHT_T, color_at(4000, 800), 80, color_at(2000, 300));

    refinement.limit_blend_enable = 0;
    // The 600 beyond the limit now also lengthens the position, 2000 + 600, while the offset
    // itself stays 600.
    tables.limit[kPreferTungsten].add_excess = 1;
    expect_cast(AWB_LIGHT_T, color_at(4000, 800), 80, color_at(2600, 600));
}

TEST_F(ClassShiftTest, AppliesTheTunedFactorsOnTop)
{
    awb_prefer_factors_t& factors = tables.factors[kPreferTungsten];
    // A shift of 0 leaves nothing of the position, so the cast comes from the tuned factors alone:
    // 640 / 512 = 1.25 for red, and half the blue on the side below.
    std::fill_n(tables.along[kPreferTungsten].shift, AWB_PREFER_POSITION_POINTS, 0);
    factors.position[4] = factors.position[5] = {640, 512};
    factors.below[0] = {512, 256};
    expect_cast(AWB_LIGHT_T, color_at(4250, 300), 80, {125, 100, 100});
    expect_cast(AWB_LIGHT_T, color_at(4250, -300), 80, {125, 100, 50});
}

TEST_F(ClassShiftTest, RatesWarmFluorescentOverTwiceTheOffset)
{
    // An entry is a share of 256. The offset 400 reads entry 4 for tungsten and shade, giving 64 /
    // 256 = 25% and 192 / 256 = 75%, but entry 2 for warm fluorescent, giving 50%.
    for (awb_prefer_p2_t& p2 : tables.p2) {
        p2.above[2] = 128;
        p2.above[4] = 64;
        p2.below[4] = 192;
    }
    EXPECT_EQ(locus_probability(tables, kPreferTungsten, {.above = true, .dperp = 400}), 25);
    EXPECT_EQ(locus_probability(tables, kPreferShade, {.above = false, .dperp = 400}), 75);
    EXPECT_EQ(locus_probability(tables, kPreferWarmFluorescent, {.above = true, .dperp = 400}), 50);
}

TEST(SpatialCurve, RunsFromTheLowToTheHighPointOfItsLight)
{
    // The first pair serves AWB_LIGHT_D and AWB_LIGHT_NONNEU, the last pair AWB_LIGHT_CWF and
    // AWB_LIGHT_DF. From 50 to 100 the result is linear, so 75 gives 150. Below 50 the mode
    // decides: hold keeps the low point, temporal jumps to the third point, and blend approaches
    // it gradually, 10 / 40 of 100 being 25. Mode 7 behaves like hold.
    const awb_xy_t points[] = {{100, 0}, {200, 0}, {0, 0}, {1100, 0}, {1200, 0}};
    const struct {
        int32_t light, light_value, mode, x;
    } cases[] = {
        {AWB_LIGHT_D, 101, AWB_SPATIAL_HOLD, 200},    {AWB_LIGHT_NONNEU, 75, AWB_SPATIAL_HOLD, 150},
        {AWB_LIGHT_CWF, 75, AWB_SPATIAL_HOLD, 1150},  {AWB_LIGHT_DF, 10, AWB_SPATIAL_HOLD, 1100},
        {AWB_LIGHT_D, 50, AWB_SPATIAL_TEMPORAL, 100}, {AWB_LIGHT_D, 49, AWB_SPATIAL_TEMPORAL, 0},
        {AWB_LIGHT_D, 10, AWB_SPATIAL_BLEND, 25},     {AWB_LIGHT_D, 45, 7, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefV2_interp_gain(points, c.light_value, c.light, {{50, 100}, 40, c.mode}).x, c.x)
            << "light " << c.light << " at " << c.light_value << " in mode " << c.mode;
}

} // namespace
} // namespace awb
