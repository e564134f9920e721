/*
 * The processor multiplies the factors of each block to a weight, brings the blocks to a like
 * brightness, adds them up and turns the sum into a gain. The tests give it blocks and tables
 * through the bench and read the gain, the mean factors and the debug record. The predictors stay
 * unused except in the last test, where one supplies the object factor.
 */
#include "scene_bench.h"

namespace awb {
namespace {

using testing::ElementsAre;

class StatProcessor : public test::SceneBench {
protected:
    // A reference, so it shows the result of the latest run.
    const StatPxOutput& output = part->statpx.output;
};

TEST_F(StatProcessor, DarkAndBrightBlocksCountAlike)
{
    // Brightness 10 and 200, with opposite casts.
    set_block(0, {80, 160, 240}, {});
    set_block(1, {4800, 3200, 1600}, {});
    load_and_run();
    EXPECT_NEAR(output.gain.r, 512, 1);
    EXPECT_NEAR(output.gain.b, 512, 1);
}

TEST_F(StatProcessor, TheGainIsTruncatedAndABlockWithoutColourIsRejected)
{
    set_block(0, {1000, 2000, 600}, {});
    for (int x = 1; x < 4; ++x)
        set_block(x, {}, {}, 0);
    load_and_run();
    // Blue is 512 * 2000 / 600 = 1706.67, cut and not rounded.
    EXPECT_EQ(output.gain, (awb_gain_t{1024, 512, 1706}));
    // One position in four has a colour to offer.
    EXPECT_EQ(output.available_ratio, 25);
    EXPECT_EQ(output.mean_factor[kObjectFactor], 100);
    EXPECT_EQ(awb2_prop_get_value(common.props, AWB2_PROP_STAT_GAIN_B), 1706);
}

TEST_F(StatProcessor, FactorsMultiplyAndAreAveragedOverThePositionsThatCount)
{
    const awb_weightcontrol_Param control{1, 4, 1, {128, 64, 128, 0}};
    // The processor gets the position weights through common. The returned map is for detectors,
    // and none runs here.
    load_weight_map(common, grid, &control);
    tuning.statpx.brightness_lut = luts.add(sim::Table2d{{80, {{0, 0}, {200, 100}}}}); // the blocks have 100
    tuning.statpx.area_lut = luts.add(sim::Table3d{{80, {{100, {{0, 100}}}, {200, {{0, 0}}}}}});
    tuning.statpx.second_area_lut = luts.add(sim::Table2d{{80, {{0, 100}, {100, 80}}}});
    tuning.statpx.second_area_enable = 1;
    load_and_run();

    // Column 0 has 1 * 0.5 for position and brightness. Column 1 has 0.5 * 0.5 * 0.8, the last
    // from the second area. Column 2 is outside the first area, and column 3 has no position
    // weight.
    EXPECT_THAT(weights(), ElementsAre(50, 20, 0, 0));
    awb2_statpx_backup_dbg_info(part->statpx, debug.fields);
    // The means leave out column 3, whose position weight is 0. The first area gives (100 + 100 +
    // 0) / 3 = 67, the second (100 + 80 + 0) / 3 = 60, and the final weights (50 + 20 + 0) / 3 =
    // 23.
    EXPECT_THAT(debug.items<uint16_t>(kDbgStatSummary),
                ElementsAre(512, 512, 0, 0, 67, 3, 1, 83, 67, 60, 133, 133, 23, 0));
    EXPECT_FLOAT_EQ(awb2_prop_get_value(common.props, AWB2_PROP_STAT_OBJECT_WEIGHT_IN_AREA), 200.0f / 3);
}

TEST_F(StatProcessor, GivesUnityWhenDisabledOrWithoutWeight)
{
    set_block(0, {1000, 2000, 600}, {});
    load_and_run();
    // Makes sure that the unity gain below replaces another one and is not just left from the
    // start.
    ASSERT_NE(output.gain, kUnityGain);
    tuning.statpx.enable = 0;
    EXPECT_EQ(load_and_run(), StatPxStatus::kDisabled);
    EXPECT_EQ(output.gain, kUnityGain);

    // Without tables no block gets weight. This is no error, so the status is kOk, and the empty
    // sum gives unity.
    tuning.statpx = {.enable = 1};
    EXPECT_EQ(load_and_run(), StatPxStatus::kOk);
    EXPECT_EQ(output.gain, kUnityGain);
    EXPECT_EQ(output.available_ratio, 0);
}

TEST_F(StatProcessor, OutlinesTheLightAreaOfBothLightValues)
{
    const sim::Curve closed{{-30, 0}, {0, 100}, {40, 0}};
    const sim::Curve open_below{{-50, 100}, {60, 0}};
    // The light value of 80 lies between 50 and 100, so these two tables are outlined and the one
    // for 0 is not.
    tuning.statpx.area_lut = luts.add(sim::Table3d{{0, {{1, closed}}},
                                                   {50, {{-100, closed}, {0, open_below}, {100, closed}}},
                                                   {100, sim::Table2d(25, {5, closed})}});
    load_and_run();
    awb2_statpx_backup_dbg_info(part->statpx, debug.fields);
    const auto field = [&](size_t index) { return debug.items<int16_t>(nth_field(kDbgLightArea, index)); };
    EXPECT_THAT(get_statpx_dbg_info(part->statpx).outline.light_values, ElementsAre(50, 100));
    EXPECT_THAT(field(0), ElementsAre(-100, 0, 100));
    // The upper ends, where the curves fall to 0: 40 for the closed ones and 60 for the open one.
    EXPECT_THAT(field(1), ElementsAre(40, 60, 40));
    // The lower ends. The open curve stays at 100 downwards and has no such point, so it is listed
    // as 0.
    EXPECT_THAT(field(2), ElementsAre(-30, 0, -30));
    // The table for 100 has 25 entries, of which 20 are listed.
    EXPECT_EQ(field(3).size(), 20);

    tuning.statpx.second_area_enable = 1;
    tuning.statpx.second_area_lut = luts.add(sim::Table2d{{0, closed}, {200, {{-10, 0}, {70, 0}}}});
    load_and_run();
    awb2_statpx_backup_dbg_info(part->statpx, debug.fields);
    // The ends move in from -100 and 100 to -30 and 70, the outermost points of the two curves of
    // the second area.
    EXPECT_THAT(field(0), ElementsAre(-30, 0, 70));
}

TEST_F(StatProcessor, OnlyASimulationRecordsEveryFactor)
{
    common.maps[AWB2_MAP_SA_CONF].value = {1, 0, 0.5f, 0};
    tuning.integrator.predictors[5] = {.conf = sim::confidence_from(luts.add(1)),
                                       .object = {1, {}, 1, {AWB2_MAP_SA_CONF}}};
    const StatPxSimulation& simulation = part->statpx.simulation;
    load_and_run();
    // The object did take weight in this run, but the factors are not recorded outside a
    // simulation.
    EXPECT_THAT(simulation.factors[kObjectFactor].percent(), testing::IsEmpty());

    awb_set_is_sim(1);
    run();
    // The flag is not part of the bench, so it is put back before the checks and cannot carry over
    // into another test.
    awb_set_is_sim(0);
    EXPECT_THAT(simulation.factors[kObjectFactor].percent(), ElementsAre(0, 100, 50, 100));
    EXPECT_THAT(simulation.object_factors[5].percent(), ElementsAre(0, 100, 50, 100));
    // The mean of the four factors above: 250 / 4.
    EXPECT_EQ(part->statpx.debug.object_percent[5], 62.5f);
}

} // namespace
} // namespace awb
