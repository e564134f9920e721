/*
 * Checks the factors that a grid of tuned nodes yields for a chromaticity point. The fixture gives
 * each node its own red, so a result shows which nodes took part. Its evaluate helper locates the
 * cell, prepares the tuning and evaluates in one go, which lets a test edit the tuning freely
 * between calls. The last test covers the assist weight, which is computed from three source
 * values without the grid.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "preference/prefer_grid.h"

namespace awb {
namespace {

// With a single key the curve gives the same factors at any light value.
awb_prefer_base_curve_t constant(int32_t r)
{
    return {.count = 1, .r = {r}, .b = {512}};
}

/// Rows at X = 0, 100, ... 900 and lines at Y = 300, 200, 100, 0. A node's red is 400 + 20 x its row + its line.
class PreferGridTest : public testing::Test {
protected:
    PreferGridTest()
    {
        for (int row = 0; row < AWB_PREFER_GRID_ROWS; ++row) {
            tuning.rows[row].x = 100 * row;
            for (int line = 0; line < AWB_PREFER_GRID_LINES; ++line) {
                tuning.rows[row].y[line] = 300 - 100 * line;
                tuning.rows[row].base[line] = constant(400 + 20 * row + line);
            }
        }
    }

    PreferGridResult evaluate(awb_xy_t point, int32_t assist_weight = 0, int32_t light_value = 0) const
    {
        // The tuning is prepared afresh on each call; a stored result would miss a test's later
        // edits.
        return evaluate_prefer_grid(tuning, prefer_color_v20_prepare(tuning),
                                    {point, prefV2_blk_idx(tuning, point), light_value, assist_weight});
    }

    // The cell's own nodes get a scale of 4 / 1 over the others. Only the inverse-square term is
    // on, since inverse_weight starts at 0.
    awb_prefercolorv20_Param tuning{.enable = 1,
                                    .x_weight = 1,
                                    .y_weight = 1,
                                    .cell_numerator = 4,
                                    .cell_denominator = 1,
                                    .inverse_square_weight = 100};
};

TEST_F(PreferGridTest, FindsTheCell)
{
    // At X = 250 the line is half-way between 200 and 280, at 240. A point exactly on a line
    // belongs to the zone below it, so 241 is in zone 0 and 240 in zone 1. Before the first row
    // and from the last row on, Y = 50 gives zone 3, not the 2 it gives between rows.
    tuning.rows[3].y[1] = 280; // the second line rises from row 2 to row 3
    const struct {
        awb_xy_t point;
        int32_t row, zone;
    } cases[] = {
        {{50, 301}, 0, -1}, {{50, 300}, 0, 0},  {{100, 50}, 1, 2}, {{150, -5}, 1, 3}, {{250, 241}, 2, 0},
        {{250, 240}, 2, 1}, {{-1, 150}, -1, 1}, {{-1, 50}, -1, 3}, {{900, 50}, 9, 3}, {{2000, 400}, 9, -1},
    };
    for (const auto& c : cases) {
        const GridPosition position = prefV2_blk_idx(tuning, c.point);
        EXPECT_EQ(std::pair(position.row, position.zone), std::pair(c.row, c.zone)) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(PreferGridTest, AveragesByInverseDistanceAndFavoursTheCell)
{
    // One outlier sits on a corner of the cell and one on the outer ring, so a wrong weight for
    // either group moves the average visibly.
    tuning.rows[4].base[1] = constant(1000);
    tuning.rows[6].base[3] = constant(2000);
    const awb_xy_t point{430, 160};
    for (const int32_t inverse : {0, 100}) {
        tuning.inverse_weight = inverse;
        double weights = 0;
        double red = 0;
        // The cell spans rows 4 and 5, and one more row on either side takes part.
        for (int row = 3; row <= 6; ++row) {
            for (int line = 0; line < AWB_PREFER_GRID_LINES; ++line) {
                const double scale = (row == 4 || row == 5) && (line == 1 || line == 2) ? 4 << 21 : 1 << 21;
                const double distance = std::hypot(point.x - 100 * row, point.y - (300 - 100 * line));
                // The scale enters the first term linearly and the second by its root, so the
                // common 1 << 21 cancels from the average only while `inverse` is 0. For the node
                // at (400, 200) the distance is hypot(30, -40) = 50.
                const double weight = 100 * scale / (distance * distance) + std::sqrt(inverse * scale) / distance;
                weights += weight;
                red += weight * tuning.rows[row].base[line].r[0];
            }
        }
        const PreferGridResult result = evaluate(point);
        // Rounding to an integer alone can cost 0.5.
        EXPECT_NEAR(result.factor.r, red / weights, 0.6);
        EXPECT_EQ(result.factor.b, 512);
    }
}

TEST_F(PreferGridTest, APointOnANodeTakesItsFactorsAlone)
{
    EXPECT_EQ(evaluate({500, 100}).factor.r, 502);

    tuning.rows[5].base[2].count = 0;
    EXPECT_EQ(evaluate({500, 100}).factor.r, 501) << "an empty node takes the factors of the one before it";

    // Light value 50 gives 650 from the base curve, and 25% of the assist makes 0.75 x 650 + 0.25
    // x 1050 = 750. Blue is 0.75 x 512 + 0.25 x 112 = 412.
    tuning.rows[5].base[2] = {.count = 2, .lv = {0, 100}, .r = {600, 700}, .b = {512, 512}};
    tuning.rows[5].assist[2] = {.count = 1, .r = {1050}, .b = {112}};
    const awb_rb_factor_t blended = evaluate({500, 100}, 25, 50).factor;
    EXPECT_EQ(std::pair(blended.r, blended.b), std::pair(750, 412));
}

TEST_F(PreferGridTest, ExtraPointsCountOnlyNearTheirCell)
{
    // Taken before the extra point exists, to prove below that a distant cell does not change at
    // all.
    const int32_t far_away = evaluate({850, 150}).factor.r;
    tuning.extra_point_count = 1;
    tuning.extra_points[0] = {.xy = {450, 150}, .base = constant(900)};
    EXPECT_EQ(evaluate({450, 150}).factor.r, 900);
    EXPECT_GT(evaluate({452, 150}).factor.r, 880);
    EXPECT_EQ(evaluate({850, 150}).factor.r, far_away);
}

TEST_F(PreferGridTest, SurvivesWildCountsAndDistances)
{
    tuning.extra_point_count = tuning.assist_count = 1 << 30;
    // The count must be cut to the eight entries present; light value 50 is beyond the last key,
    // 7, and so takes the last red.
    tuning.rows[5].base[2] = {.count = 1 << 30, .lv = {0, 1, 2, 3, 4, 5, 6, 7}, .r = {0, 0, 0, 0, 0, 0, 0, 777}};
    EXPECT_EQ(evaluate({500, 100}, 0, 50).factor.r, 777);
    EXPECT_EQ(prefer_color_v20_ast_wt(tuning, {}).weight, 0);

    // In 32 bits the distance of the first node would wrap to 0.
    tuning.x_weight = 1 << 28;
    // With a wrapped distance the node of row 0 would answer with 400 instead of 420.
    EXPECT_EQ(evaluate({100, 300}).factor.r, 420);
}

TEST_F(PreferGridTest, NeedsADistanceAndACellScale)
{
    EXPECT_TRUE(prefer_color_v20_prepare(tuning).enable);
    // One axis is enough for a distance. X stays at 0 from here on, so clearing y_weight in the
    // loop leaves neither.
    tuning.x_weight = 0;
    EXPECT_TRUE(prefer_color_v20_prepare(tuning).enable);
    for (int32_t* field : {&tuning.enable, &tuning.y_weight, &tuning.cell_numerator, &tuning.cell_denominator}) {
        // Each field is put back after its check, so that just one of them is at fault at a time.
        const int32_t tuned = std::exchange(*field, 0);
        EXPECT_FALSE(prefer_color_v20_prepare(tuning).enable);
        *field = tuned;
    }
}

TEST(PreferAssist, WeighsTheDifferenceOfTwoSourcesOverAThird)
{
    awb_prefercolorv20_Param tuning{
        .coefficient = {10, 2, 1}, .assist_count = 2, .assist_value = {0, 100}, .assist_weight = {0, 200}};
    // 10 x 4.09 - 2 x 5 is 30.9, which counts as 30 and gives the weight 60 on the line from (0,
    // 0) to (100, 200).
    EXPECT_EQ(prefer_color_v20_ast_wt(tuning, {4.09F, 5, 3}).weight, 60);
    // The value 390 would read 200 at the end of the table, but the weight stops at 100.
    EXPECT_EQ(prefer_color_v20_ast_wt(tuning, {40, 5, 3}).weight, 100);
    tuning.divide_by_third = 1;
    EXPECT_EQ(prefer_color_v20_ast_wt(tuning, {4, 5, 3}).value, 10);
    // The divisor 0.9 counts as 0, and a division by 0 gives 0 rather than 33.
    EXPECT_EQ(prefer_color_v20_ast_wt(tuning, {4, 5, 0.9F}).value, 0);
}

} // namespace
} // namespace awb
