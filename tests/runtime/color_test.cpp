#include <array>
#include <cmath>

#include <gmock/gmock.h>

#include "runtime/chroma.h"
#include "runtime/light_area.h"
#include "support/printing.h"

namespace awb {
namespace {

constexpr awb_rotation_t kNoRotation{256, 0};

/// The breakpoints of 256 x log2(x / 16) lie further apart where the curve is flatter.
int32_t breakpoint_position(int32_t i)
{
    return i < 128 ? 4 * (i + 1) : i < 192 ? 8 * i - 504 : i < 224 ? 32 * i - 5088 : 64 * i - 12224;
}

int32_t breakpoint_value(int32_t i)
{
    return std::max<int32_t>(std::lround(256 * std::log2(breakpoint_position(i) / 16.0)), 0);
}

/// The chord between the breakpoints on either side of x, rounded half up.
int32_t log2_over_16(int32_t x)
{
    if (x <= 16)
        return 0;
    int32_t upper = 0;
    while (breakpoint_position(upper) < x)
        ++upper;
    const int32_t x0 = breakpoint_position(upper - 1);
    const int32_t y0 = breakpoint_value(upper - 1);
    const double rise = breakpoint_value(upper) - y0;
    return y0 + static_cast<int32_t>(std::floor((x - x0) * rise / (breakpoint_position(upper) - x0) + 0.5));
}

TEST(Logarithm, TablesEqualTheirFormulas)
{
    for (int32_t i = 1; i <= kMax12Bit; ++i) {
        ASSERT_EQ(awb_log2_at(i), std::lround(256 * std::log2(i))) << i;
        ASSERT_EQ(awb_recip_at(i), std::lround(4095.0 * (1 << 18) / i)) << i;
    }
    for (int32_t x = 0; x <= kMax12Bit; ++x)
        ASSERT_EQ(awb_log2_16_at(x), log2_over_16(x)) << x;
    EXPECT_THAT((std::array{awb_log2_16_at(32), awb_log2_16_at(64), awb_log2_16_at(512), awb_log2_16_at(4095)}),
                testing::ElementsAre(256, 512, 1280, 2048));
    for (int32_t ratio = 52; ratio < 2048; ++ratio) {
        ASSERT_EQ(awb_log10_q14(ratio), std::lround(16384 * std::log10(ratio / 512.0))) << ratio;
        ASSERT_EQ(awb_exp10_q14(awb_log10_q14(ratio) - 1), ratio);
    }
}

TEST(Logarithm, InversesAtTheirEnds)
{
    const std::pair<int32_t, int32_t> cases[] = {{-9, 4}, {0, 4}, {1280, 512}, {2048, 4095}, {2100, 4651}};
    for (const auto& [log, value] : cases)
        EXPECT_EQ(awb_log2_inverse(log), value) << log;
    EXPECT_EQ(awb_exp10_q14(-50'000), 1);
    EXPECT_EQ(awb_exp10_q14(50'000), 2047);
    EXPECT_EQ(awb_exp10_q14_scaled(512), 1024);
    EXPECT_EQ(awb_exp10_q14_scaled(INT32_MAX), 2047);
}

TEST(Chroma, AGainReturnsFromTheXyDomain)
{
    const std::pair<awb_rotation_t, double> cases[] = {{kNoRotation, 0.005}, {{254, 28}, 0.02}};
    for (const auto& [rotation, tolerance] : cases) {
        for (uint32_t r = 520; r <= 2000; r += 37) {
            for (uint32_t b = 520; b <= 2000; b += 37) {
                const awb_gain_t back = awb_xy_to_gain(awb_gain_to_xy({r, 512, b}, rotation), rotation);
                ASSERT_NEAR(back.r, r, r * tolerance);
                ASSERT_NEAR(back.b, b, b * tolerance);
            }
        }
    }
}

TEST(Chroma, ColoursOfAnyLevelShareAPoint)
{
    // B is two octaves above R, and G midway.
    EXPECT_EQ(awb_rgb_to_xy({500, 1000, 2000}, kNoRotation), (awb_xy_t{512, 0}));
    EXPECT_EQ(awb_rgb_to_xy({500, 1000, 2000}, {0, 256}), (awb_xy_t{0, -512}));
    EXPECT_NEAR(awb_rgb_to_xy_norm({5'000'000, 10'000'000, 20'000'000}, kNoRotation).x, 512, 1);
    EXPECT_EQ(awb_xy_to_rgb({0, 0}, 100'000'000, kNoRotation), (Rgb{100'000'000, 100'000'000, 100'000'000}));
    EXPECT_EQ(awb_xy_to_rgb({512, 0}, 1000, kNoRotation), (Rgb{500, 1000, 2000}));
}

TEST(Chroma, TheLocusSkipsCoolWhiteAndGoesOneStepBeyondTheLastLight)
{
    const awb_gain_t gains[] = {{256, 512, 2048}, {512, 512, 2048}, {512, 512, 1024},
                                {1, 1, 1},        {512, 512, 768},  {768, 512, 512}};
    const int32_t ccts[] = {2000, 3000, 4000, 5000, 6000};
    const CctLocus locus{gains, ccts, kNoRotation};
    EXPECT_EQ(awb_cct_to_xy(1000, locus).x, -768);
    EXPECT_EQ(awb_cct_to_xy(2500, locus).x, -640);
    EXPECT_EQ(awb_cct_to_xy(5000, locus), awb_gain_to_xy(gains[4], kNoRotation));
    EXPECT_EQ(awb_cct_to_xy(9000, locus).x, 512); // the gain {1024, 512, 256}
    EXPECT_LT(awb_cct_to_xy(9000, locus, 10'000).x, 512);
}

TEST(Chroma, HueGoesRoundTheColourCircle)
{
    const std::pair<Rgb, int32_t> cases[] = {{{400, 200, 100}, 20'000},  {{150, 200, 100}, 90'000},
                                             {{100, 200, 150}, 150'000}, {{100, 200, 300}, 210'000},
                                             {{300, 200, 400}, 270'000}, {{400, 200, 300}, 330'000}};
    for (const auto& [color, hue] : cases)
        EXPECT_EQ(awb_rgb_to_hue_sat(color).hue, hue) << color;
    EXPECT_EQ(awb_rgb_to_hue_sat({400, 200, 100}).saturation, 75'000);
    EXPECT_EQ(awb_rgb_to_hue_sat({7, 7, 7}).saturation, 0);
}

TEST(LightArea, AColourKeepsItsLightFrom12To16Bits)
{
    std::array<awb_box_t, AWB_LIGHT_NUM> areas{};
    areas[AWB_LIGHT_WF] = areas[AWB_LIGHT_D] = {.x_max = 530, .x_min = 490, .y_max = 20, .y_min = -20};
    for (int32_t r = 900; r < 16'384; r += 511)
        EXPECT_EQ(awb_rgb_light_area({r, 2 * r, 4 * r}, areas, kNoRotation), AWB_LIGHT_WF) << r;
    EXPECT_EQ(awb_xy_light_area({530, 0}, areas), AWB_LIGHT_OUTSIDE);
}

TEST(LightArea, TheIndexAgreesWithTheSearchOnEveryEdge)
{
    // Boxes that overlap, that are inside out, and that leave the index's reach.
    const std::array<awb_box_t, AWB_LIGHT_NUM> areas{{
        {},
        {.x_max = 0, .x_min = -100, .y_max = 50, .y_min = -50},
        {.x_max = 50, .x_min = -50, .y_max = 100, .y_min = 0},
        {.x_max = -100, .x_min = 100, .y_max = 100, .y_min = -100},
        {.x_max = 1024, .x_min = 50, .y_max = 0, .y_min = -1024},
        {},
        {},
        {.x_max = INT32_MAX, .x_min = 100, .y_max = 2000, .y_min = INT32_MIN},
    }};
    std::vector<int32_t> coordinates;
    for (const int32_t edge : {-2000, -1024, -100, -50, 0, 50, 100, 1024, 2000})
        coordinates.insert(coordinates.end(), {edge - 1, edge});

    const LightAreaIndex index(areas);
    for (const int32_t x : coordinates) {
        for (const int32_t y : coordinates)
            EXPECT_EQ(index.light_at({x, y}), awb_xy_light_area({x, y}, areas)) << x << ", " << y;
    }
}

TEST(LightArea, NearerLightsTakeTheLargerShare)
{
    LightWeightTable table;
    table.inner[0] = table.outer[0] = {.x_max = 0, .x_min = -100, .y_max = 50, .y_min = -50};
    table.inner[4] = table.outer[4] = {.x_max = 140, .x_min = 40, .y_max = 50, .y_min = -50};
    table.distance_caps[0] = table.distance_caps[4] = 35;
    EXPECT_THAT(awb_xy_light_weights(table, {10, 0}).weights, testing::ElementsAre(0, 768, 0, 0, 0, 256, 0, 0));
    EXPECT_THAT(awb_xy_light_weights(table, {50, 0}).weights, testing::ElementsAre(0, 0, 0, 0, 0, 1024, 0, 0));
    EXPECT_EQ(awb_xy_light_weights(table, {500, 0}).total, 0);
}

TEST(Gain, ProductsQuotientsAndLimits)
{
    EXPECT_EQ(awb_rgb_to_gain({0, 1000, 500}), (awb_gain_t{512, 512, 1024}));
    EXPECT_EQ(awb_rgb_to_gain_f64(0.5, 1.0, 2.0), (awb_gain_t{2048, 1024, 512}));
    EXPECT_EQ(awb_gain_mul({1024, 512, 256}, {768, 512, 512}), (awb_gain_t{1536, 512, 256}));
    EXPECT_EQ(awb_gain_div_norm({1024, 1024, 1024}, {256, 512, 1024}), (awb_gain_t{1024, 512, 256}));
    EXPECT_EQ(awb_gain_div_norm(kUnityGain, {512, 0, 512}), (awb_gain_t{0, 512, 0}));
    EXPECT_EQ(awb_gain_norm_min({256, 512, 4000}, 512, 4095), (awb_gain_t{512, 1024, 4095}));
    EXPECT_EQ(awb_gain_norm_min({0, 512, 700}, 512, 4095), (awb_gain_t{1, 1, 1}));
}

TEST(Gain, Matrices)
{
    const awb_color_matrices_t matrices{0, {512, 0, 0, 0, 512, 0, 0, 0, 512}, {0, 0, 512, 0, 512, 0, 512, 0, 0}};
    EXPECT_EQ(awb_gain_xform_m1({1024, 512, 2048}, matrices), (awb_gain_t{1024, 512, 2048}));
    EXPECT_EQ(awb_gain_xform_m2({1024, 512, 2048}, matrices), (awb_gain_t{2048, 512, 1024}));

    const Matrix3 identity{512, 0, 0, 0, 512, 0, 0, 0, 512};
    const Matrix3 mix{1024, -512, 0, 0, 512, 0, 0, -512, 1024};
    const Matrix3 singular{512, 0, 0, 512, 0, 0, 0, 0, 512};
    EXPECT_EQ(awb_mat3_inv_mul(mix, identity, 9), (Matrix3{256, 256, 0, 0, 512, 0, 0, 256, 256}));
    EXPECT_EQ(awb_mat3_inv_mul(mix, mix, 9), identity);
    EXPECT_EQ(awb_mat3_inv_mul(singular, mix, 9), singular);
}

} // namespace
} // namespace awb
