/*
 * Covers the LUT pool from its stored records to evaluation, copying and editing. The bench's add
 * writes a table into the records in group and loads them into pool->main; tests that alter group
 * by hand call reload themselves. Copies go to pool->second, where they can be reshaped while the
 * main set stays as it was. Most expected values come from one linear cube, x + 10 y + 100 z, so
 * they can be worked out by hand. Binding selects the evaluators, so it has to follow direct
 * changes to the sets.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include <gmock/gmock.h>

#include "lut/key_search.h"
#include "lut/lut_append.h"
#include "lut/lut_edit.h"
#include "support/lut_bench.h"

namespace awb {
namespace {

using sim::Table2d;
using sim::Table3d;
using testing::FieldsAre;

/// x + 10 y + 100 z over the cube from 0 to 10.
Table3d linear_cube()
{
    // base carries what the outer axes contribute: at x = 10 and y = 10 the curve runs from 110 to
    // 1110.
    const auto curve = [](float base) { return sim::Curve{{0, base}, {10, base + 1000}}; };
    const auto table = [&](float base) { return Table2d{{0, curve(base)}, {10, curve(base + 100)}}; };
    return {{0, table(0)}, {10, table(10)}};
}

class LutPool : public testing::Test, protected test::LutBench {};

TEST(KeySearch, BracketsAlikeWhetherItScansOrBisects)
{
    // A short and a long key list, so that both ways of searching have to give the same brackets.
    for (const std::vector<float>& keys : {std::vector<float>{0, 10, 20, 30}, {0, 10, 20, 30, 40, 50, 60}}) {
        const size_t last = keys.size() - 1;
        EXPECT_THAT(bracket_keys(keys, -5), FieldsAre(0, 0));
        EXPECT_THAT(bracket_keys(keys, 1000), FieldsAre(last, last));
        // NaN compares false with each key and must still yield a usable index; it is treated like
        // a value below the first key.
        EXPECT_THAT(bracket_keys(keys, NAN), FieldsAre(0, 0));
        for (size_t i = 0; i < last; ++i) {
            // On a key the bracket closes to a single index, so there is no interval to divide by.
            EXPECT_THAT(bracket_keys(keys, keys[i]), FieldsAre(i, i));
            EXPECT_THAT(bracket_keys(keys, keys[i] + 1), FieldsAre(i, i + 1));
        }
    }
}

TEST_F(LutPool, EvaluatesEveryDimensionAndHoldsTheEnds)
{
    const uint16_t constant = add(7.5f);
    const uint16_t curve = add(sim::Curve{{0, 1}, {10, 3}}, 42);
    // This is the slice at x = 0, so (2, 3) gives 10 x 2 + 100 x 3 = 320.
    const uint16_t table = add(linear_cube()[0].second);
    const uint16_t cube = add(linear_cube());

    EXPECT_EQ(awb2_lut_eval(*pool, constant, 99), 7.5f);
    EXPECT_EQ(awb2_lut_eval(*pool, curve, 5), 2);
    EXPECT_EQ(awb2_lut_eval(*pool, curve, 20), 3);
    EXPECT_EQ(awb2_lut_get_default(*pool, curve), 42);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, table, 2, 3), 320);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cube, 1, 2, 3), 321);
    // Each axis is held at its nearest end by itself: 0 + 10 x 10 + 100 x 3 = 400.
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cube, -4, 50, 3), 400);
}

TEST_F(LutPool, CornersAddUpToTheValue)
{
    const uint16_t cube = add(linear_cube());
    awb2_lut_interp_t inside;
    const float value = awb2_lut_eval_info(*pool, cube, inside, 1, 2, 3);
    float sum = 0;
    for (const LutCorner& corner : inside.corners) {
        EXPECT_EQ(corner.value, corner.k3 + 10 * corner.k2 + 100 * corner.k1);
        sum += corner.value * corner.weight;
    }
    EXPECT_FLOAT_EQ(sum, value);
    // Corner 6 is the upper key in x and y and the lower in z. Its weight is the product of the
    // three shares: 0.1 for x = 1, 0.2 for y = 2 and 0.7 for z = 3.
    EXPECT_THAT(inside.corners[6], FieldsAre(10, 10, 0, 110, testing::FloatEq(0.1f * 0.2f * 0.7f)));

    awb2_lut_interp_t on_keys;
    // With the coordinates on keys, corner 0 has the full weight: 10 + 0 + 1000 = 1010.
    awb2_lut_eval_info(*pool, cube, on_keys, 10, 0, 10);
    EXPECT_THAT(on_keys.corners[0], FieldsAre(10, 0, 10, 1010, 1));
    EXPECT_EQ(on_keys.corners[1].weight, 0);
}

TEST_F(LutPool, VariantsExtendOneAxisUntilTheNextBinding)
{
    const uint16_t cube = add(linear_cube());
    ASSERT_TRUE(awb2_lut_set_eval(*pool, cube, awb2_lut_eval3d_mode_a));
    // Held at the ends, the cube gives 1110. This variant adds the overshoot of the second
    // coordinate, 15 - 10 = 5, as it is and not times the table's slope of 10; the next one adds
    // the first coordinate's 13 - 10 = 3.
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cube, 13, 15, 17), 1110 + 5);
    ASSERT_TRUE(awb2_lut_set_eval(*pool, cube, awb2_lut_eval3d_mode_b));
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cube, 13, 15, 17), 1110 + 3);
    // No LUT has this id, so there is nothing to attach an evaluator to.
    EXPECT_FALSE(awb2_lut_set_eval(*pool, cube + 1, awb2_lut_eval3d_mode_a));

    awb2_lut_bind_eval(*pool);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cube, 13, 15, 17), 1110);
}

TEST_F(LutPool, DamageEvaluatesToZero)
{
    // The curve is 5 throughout and so is its default, so a result of 0 cannot come from
    // interpolating or from falling back to the default.
    const uint16_t id = add(sim::Curve{{0, 5}, {10, 5}}, 5);
    const awb_lutdescription_Param sound = group->lutdescription;
    // A LUT descriptor takes three words, and the last one belongs to the curve just added. Its
    // first word is the type and its second the index of the record.
    const size_t descriptor = sound.end_luts - 3;
    const std::pair<const char*, std::function<void(awb_lutdescription_Param&)>> damages[] = {
        {"no points", [](auto& d) { d.words[0] = 0; }},
        {"keys outside", [](auto& d) { d.words[1] = AWB2_LUT_DATA_WORDS - 1; }},
        {"values outside", [](auto& d) { d.words[2] = 60000; }},
        {"unknown type", [&](auto& d) { d.words[descriptor] = 4; }},
        {"missing record", [&](auto& d) { d.words[descriptor + 1] = 1; }},
        {"missing LUT", [](auto& d) { d.end_luts -= 3; }},
        {"sections out of order", [](auto& d) { d.end_2d = 0; }},
        {"section beyond the words", [](auto& d) { d.end_luts = AWB2_LUT_RECORD_WORDS + 2; }},
        {"too many 3D tables", [](auto& d) { d.end_3d += 99, d.end_luts += 99; }},
    };
    for (const auto& [name, damage] : damages) {
        // Start again from the sound records, so that each round has just one kind of damage.
        group->lutdescription = sound;
        damage(group->lutdescription);
        reload();
        EXPECT_EQ(awb2_lut_eval(*pool, id, 5), 0) << name;
    }
    // This looks at what the last damage in the list left behind, a set that was refused as a
    // whole. A row added after it has to empty the set too, or this check must move.
    EXPECT_EQ(pool->main.luts.count, 0);
    EXPECT_EQ(awb2_lut_eval(*pool, 70000, 5), 0);
    EXPECT_EQ(awb2_lut_get_default(*pool, AWB2_LUT_MAX_LUTS), 0);
}

// The bounds checks of the debug build and the sanitizers are the judges.
TEST_F(LutPool, RandomRecordsAreNeverFollowedOutOfTheSet)
{
    // The fixed seed makes a failing round repeat in the same build.
    std::mt19937 random(1);
    awb_lutdescription_Param& description = group->lutdescription;
    // 60 words of 1D, 30 of 2D and 30 of 3D records, then 300 words that make 100 LUTs of three
    // words each.
    description = {.end_1d = 60, .end_2d = 90, .end_3d = 120, .end_luts = 420};
    for (float& word : group->lutdata.words)
        word = random() % 50 == 0 ? NAN : static_cast<float>(random() % 100);
    for (int round = 0; round < 20; ++round) {
        for (uint16_t& word : std::span(description.words).first(description.end_luts))
            word = random() % (random() % 4 == 0 ? 9000 : 4 + round);
        ASSERT_TRUE(reload());
        for (uint32_t id = 0; id < pool->main.luts.count; ++id) {
            awb2_lut_interp_t interp;
            awb2_lut_eval_info(*pool, id, interp, random() % 100, random() % 100, random() % 100);
            // The copy may be refused and return 0, and that id is passed on unchecked, so the
            // mapping has to cope with it.
            const uint16_t copy = awb2_lut_copy_to_set2(pool->main, id, pool->second);
            awb2_lut_map_2d_curve_keys(pool->main, id, pool->second, copy, std::negate());
        }
    }
}

TEST_F(LutPool, PackingRestoresTheStoredRecords)
{
    add(linear_cube(), 3);
    add(sim::Curve{{1, 2}});
    const auto packed = std::make_unique<config::awb_groupnormal2_Param>();
    ASSERT_TRUE(awb2_lut_pack(pool->main, packed->lutdescription, packed->lutdata));
    // The comparison takes in the unused words too, so packing must put each record back at the
    // same offset and leave nothing else behind.
    EXPECT_EQ(std::memcmp(packed.get(), group.get(), sizeof *packed), 0);
}

TEST_F(LutPool, CopiesAreReshapedApartFromTheirOriginals)
{
    const uint16_t table = add(linear_cube()[0].second);
    const uint16_t curve = add(sim::Curve{{0, 1}, {10, 3}});
    const uint16_t cube = add(linear_cube());
    // 0 means that nothing was copied, here for a 3D LUT and for id 0. Real copies are therefore
    // numbered from 1.
    EXPECT_EQ(awb2_lut_copy_to_set2(pool->main, cube, pool->second), 0);
    EXPECT_EQ(awb2_lut_copy_to_set2(pool->main, 0, pool->second), 0);
    ASSERT_EQ(awb2_lut_copy_to_set2(pool->main, table, pool->second), 1);
    ASSERT_EQ(awb2_lut_copy_to_set2(pool->main, curve, pool->second), 2);
    awb2_lut_bind_eval(*pool);

    // The mappings read the main set's keys and write to the copy. Outer keys move by 100 and
    // inner keys double, so (102, 6) in the copy is (2, 3) in the original, and both give 320.
    awb2_lut_map_2d_keys(pool->main, table, pool->second, 1, [](float key) { return key + 100; });
    awb2_lut_map_2d_curve_keys(pool->main, table, pool->second, 1, [](float key) { return key * 2; });
    awb2_lut_map_1d_values(pool->second, 2, std::negate());
    EXPECT_FLOAT_EQ(awb2_lut_eval_set2(*pool, 1, 102, 6), 320);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, table, 2, 3), 320);
    EXPECT_EQ(awb2_lut_eval_set2(*pool, 2, 5), -2);
}

TEST_F(LutPool, AFullSecondSetRefusesACopy)
{
    // Two copies of 2000 points fit into the second set. The third has to be refused whole, with
    // 0.
    const uint16_t curve = add(sim::Curve(2000));
    EXPECT_EQ(awb2_lut_copy_to_set2(pool->main, curve, pool->second), 1);
    EXPECT_EQ(awb2_lut_copy_to_set2(pool->main, curve, pool->second), 2);
    EXPECT_EQ(awb2_lut_copy_to_set2(pool->main, curve, pool->second), 0);
}

TEST_F(LutPool, JointEditReachesEveryPointOfAllFour)
{
    const std::array<uint32_t, 4> cubes = {add(linear_cube()), add(linear_cube()), add(linear_cube()),
                                           add(linear_cube())};
    // The callback sees one point with the values of the four cubes side by side. Doubling the
    // innermost key puts the old z = 3 at 6, so cube 1 still gives 321 there, while cube 3 now
    // holds x - y, 7 - 2 = 5.
    edit_luts_jointly(pool->main, cubes, [](JointLutPoint& point) {
        point.values[3] = point.k3 - point.k2;
        point.key *= 2;
    });
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cubes[1], 1, 2, 6), 321);
    EXPECT_FLOAT_EQ(awb2_lut_eval(*pool, cubes[3], 7, 2, 6), 5);
}

TEST_F(LutPool, GainTablesBecomeChromaticities)
{
    const uint16_t r = add(Table3d{{0, {{0, {{0, 1024}}}}}});
    const uint16_t b = add(Table3d{{0, {{0, {{0, 512}}}}}});
    // The results replace the gains: the first coordinate goes into r's table and the second into
    // b's. An octave counts 256, hence 256 and -256 below.
    ASSERT_TRUE(awb2_lut_3d_gain_to_xy(*pool, r, b, {256, 0}));
    // The white has half the red: one octave more of B - R, one less of B + R - 2 G.
    EXPECT_EQ(awb2_lut_eval(*pool, r, 0), 256);
    EXPECT_EQ(awb2_lut_eval(*pool, b, 0), -256);
    EXPECT_FALSE(awb2_lut_3d_gain_to_xy(*pool, r, 0, {256, 0}));
}

} // namespace
} // namespace awb
