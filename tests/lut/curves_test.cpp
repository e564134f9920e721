/*
 * Builds 1D, 2D and 3D curves from a flat list of floats, evaluates and shifts them, and adds them
 * to a LUT set. The same cube goes through the curve functions and through the pool, so both
 * evaluators are held to the same numbers. The printing test borrows the global printer and log
 * level and has to give them back.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "lut/tools/curves.h"
#include "lut/tools/lut_print.h"
#include "support/log_capture.h"
#include "support/lut_bench.h"

namespace awb {
namespace {

/// x + 10 y + 100 z, for x at 0 and 10, y at 0 and 10, and z at 0 and 10.
const std::vector<float> kFlatCube = {2,                                                            //
                                      2, 2, 0, 0,  10, 1000, 0, 2, 0, 100, 10, 1100, 10, /* x */ 0, //
                                      2, 2, 0, 10, 10, 1010, 0, 2, 0, 110, 10, 1110, 10, /* x */ 10};

TEST(Curves, LoadFromTheFlatFormAndInterpolate)
{
    // The flat form is a count followed by key and value pairs: 0 gives 1 and 10 gives 3, so 5
    // gives 2, and 12 holds the last value.
    const auto curve = load_curve<awb2_curve1d_t>(std::vector<float>{2, 0, 1, 10, 3}).value();
    EXPECT_EQ(evaluate_curve(curve, 5), 2);
    EXPECT_EQ(evaluate_curve(curve, 12), 3);
    EXPECT_EQ(evaluate_curve(curve, NAN), kCurveUndefined);

    // In the nested form each inner curve is followed by its own key, so the last number of the
    // list is the outermost key.
    const auto cube = load_curve<awb2_curve3d_t>(kFlatCube).value();
    EXPECT_FLOAT_EQ(evaluate_curve(cube, 1, 2, 3), 321);
    EXPECT_FLOAT_EQ(evaluate_curve(cube, -1, 20, 3), 400);
}

TEST(Curves, RefuseAFlatFormThatEndsTooSoon)
{
    EXPECT_FALSE(load_curve<awb2_curve3d_t>(std::span(kFlatCube).first(kFlatCube.size() - 1)));
    // The count claims four billion points while one pair follows, so it has to be checked against
    // the length of the list.
    EXPECT_FALSE(load_curve<awb2_curve1d_t>(std::vector<float>{4e9f, 0, 1}));
}

TEST(Curves, SetAndShiftKeepToTheirShape)
{
    awb2_curve2d_t table;
    table.allocate(1);
    table.set(0, 4, {{0, 10}, {1, 3}});
    // Index 1 is outside the single allocated entry, and the call is ignored rather than growing
    // the table.
    table.set(1, 9, {});
    ASSERT_EQ(table.size(), 1);

    awb2_curve2d_t shifted = table;
    shift_keys(table, 1, shifted);
    // Both shifts read table and write to shifted. This one moves only the inner keys, 0 and 10 to
    // 100 and 110, so the outer key stays at 5 and 105 falls midway between the values 1 and 3.
    shift_curve_keys(table, 100, shifted);
    EXPECT_EQ(shifted.keys[0], 5);
    EXPECT_EQ(evaluate_curve(shifted, 0, 105), 2);
}

TEST(Curves, MakeASetThatEvaluatesAsTheyDo)
{
    const auto pool = std::make_unique<awb2_lut_pool_t>();
    const auto cube = load_curve<awb2_curve3d_t>(kFlatCube).value();
    EXPECT_EQ(awb2_lut_add_curve(pool->main, cube.items[1].items[1], 0), 0);
    EXPECT_EQ(awb2_lut_add_curve(pool->main, cube.items[1], 0), 1);
    EXPECT_EQ(awb2_lut_add_curve(pool->main, cube, 8), 2);
    EXPECT_EQ(awb2_lut_add_curve(pool->main, 6), 3);
    // Binding comes after the additions and before the first evaluation, since it gives the LUTs
    // their evaluators.
    awb2_lut_bind_eval(*pool);

    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, 0, 3), 410);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, 1, 2, 3), 330);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, 2, 1, 2, 3), 321);
    EXPECT_EQ(awb2_lut_get_default(*pool, 2), 8);
    EXPECT_EQ(awb2_lut_eval(*pool, 3, 0), 6);

    // Runs until a table is refused, which happens one short of AWB2_LUT_MAX_3D.
    while (awb2_lut_add_3d_curve(pool->main, cube)) {
    }
    EXPECT_EQ(pool->main.tables_3d.count, AWB2_LUT_MAX_3D - 1);
    EXPECT_FALSE(awb2_lut_add_curve(pool->main, cube, 0));
}

TEST(Printing, ShowsATableCurveByCurve)
{
    test::LutBench luts;
    const uint16_t table = luts.add(sim::Table2d{{3, {{0, 1}, {10, 2.5f}}}});
    test::LogCapture log;
    awb_ext_func_global_get().print = log.print;
    awb_ext_func_global_set_level(1);
    awb2_lut_print(*luts.pool, table);
    print_curve(awb2_curve2d_t{{3}, {{{0}, {1}}}});
    // Level and printer are global, so they are put back before the expectations and later tests
    // do not print into a capture that is gone.
    awb_ext_func_global_set_level(0);
    awb_ext_func_global_get().print = awb_default_print;

    EXPECT_THAT(log.text(), testing::AllOf(testing::HasSubstr("[LUT] 2D-0:     3.00,"),
                                           testing::HasSubstr("[LUT]   key:     0.00,   10.00,"),
                                           testing::HasSubstr("[LUT] value:     1.00,    2.50,"),
                                           testing::HasSubstr("0.000000: 1.000000, ")));
}

} // namespace
} // namespace awb
