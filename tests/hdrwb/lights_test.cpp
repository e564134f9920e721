/*
 * Follows the short exposure's estimate from block statistics to a gain. The fixture lays out a
 * row of blocks and lets hdrwb_get_child_blk_stat_combine sum them by light, which fills block
 * counts, weights and colour sums in the handle. Further tests set those sums by hand and check
 * the stages that build on them: the light probabilities, then the confidence, and last the blend
 * of the target gain by that confidence. The handle carries all state from stage to stage, so a
 * test that runs a stage twice also checks that it starts afresh.
 */
#include <algorithm>
#include <initializer_list>

#include <gmock/gmock.h>

#include "hdrwb/estimate/confidence.h"
#include "hdrwb/estimate/lights.h"
#include "hdrwb/hdrwb.h"
#include "support/printing.h"

namespace awb {
namespace {

using testing::ElementsAre;

/// At an HDR ratio of 4 the long exposure clips at level 1023 of the short one.
class ShortExposureLights : public testing::Test {
protected:
    ShortExposureLights()
    {
        handle.tuning.hdrconfig.method2_enable = 1;
        handle.frame.hdr_ratio = 400;
        handle.settings.stat_config.rotation = {256, 0};
        weights = {.mode = AWB_LUMA_WEIGHT_PROPORTIONAL, .shift = 4};
    }

    /// Sums a frame of one row of blocks.
    void combine(std::initializer_list<awb_blk_stat_t> blocks)
    {
        // The width goes both to the statistics' own window and to the block grid, and the two
        // must agree. The allocation comes after the grid because the child buffer takes its size
        // from it.
        const auto width = static_cast<int16_t>(blocks.size());
        handle.settings.stat_config.win_num_x = width;
        handle.settings.stat_config.win_num_y = 1;
        hdrwb_ctrl(&handle, HDRWB_CTRL_SET_PB_CONFIG, input_of(awb_pb_config_t{width, 1, 1, 1}));
        hdrwb_ctrl(&handle, HDRWB_CTRL_ALLOCATE_WORKING_BUF);
        std::copy(blocks.begin(), blocks.end(), handle.se_stat_buf->begin());
        hdrwb_get_child_blk_stat_combine(handle);
    }

    hdrwb_handle_t handle;
    // These references point into the handle, so it has to be declared before them.
    awb_pbweight_Param& weights = handle.tuning.hdrblockweight.se;
    HdrLightStat& daylight = handle.lights[AWB_LIGHT_D];
};

TEST_F(ShortExposureLights, SumTheBlocksFromTheStartNodeOnByTheirBrightness)
{
    handle.nodes.start = 4 * 200;
    // At a ratio of 4 the start node 800 is level 200 of the short exposure. Green 199 falls below
    // it, 200 is just in, and 1024 is past the clipping level 1023, so it also counts as bright.
    combine({{100, 199, 100, AWB_LIGHT_D}, {96, 200, 112, AWB_LIGHT_D}, {512, 1024, 512, AWB_LIGHT_D}});
    EXPECT_EQ(daylight.block_count, 2);
    EXPECT_EQ(daylight.bright_count, 1);
    EXPECT_EQ(daylight.weight_sum, 26 + 129);
    // Each colour is multiplied by its weight before the division by 16: 26 x 200 / 16 is 325,
    // while dividing first would give 26 x 12 = 312.
    EXPECT_EQ(daylight.sum, (Rgb{26 * 6 + 129 * 32, 26 * 200 / 16 + 129 * 64, 26 * 7 + 129 * 32}));
    EXPECT_EQ(handle.se_cb_stat.size(), 3u);

    // Full-bit statistics lose their mid-tone gain first.
    handle.settings.statistics = {.divid_hdr = 1, .apply_midtone_gain = 1, .fullbit_en = 1};
    handle.frame.midtone_gain = 2048;
    // A mid-tone gain of 2048 halves the blocks, so green 398 becomes 199 and drops out while 400
    // becomes 200 and stays. The weight is 26 again and not added to the former sum, and the two
    // empty blocks just widen the grid.
    combine({{200, 398, 200, AWB_LIGHT_D}, {200, 400, 200, AWB_LIGHT_D}, {}, {}});
    EXPECT_EQ(daylight.weight_sum, 26);
    EXPECT_EQ(handle.se_cb_stat.size(), 4u) << "it follows the grid";
}

TEST_F(ShortExposureLights, TakeUpBlocksJustOutsideTheirAreas)
{
    // A grey lies at (0, 0).
    awb_light_bounds_t& bounds = handle.settings.stat_config.light_bounds;
    bounds.x_min[AWB_LIGHT_D] = bounds.y_min[AWB_LIGHT_D] = -50;
    bounds.x_max[AWB_LIGHT_D] = 50;
    bounds.y_max[AWB_LIGHT_D] = -10;
    // The grey block is 10 above y_max. An extension of 10 brings the edge exactly to it, which is
    // not enough, and 11 takes it in. The invalid block at the same place stays out, or the count
    // would be 2.
    for (const int extension : {10, 11}) {
        handle.tuning.hdrextendywin.extension[AWB_LIGHT_D] = extension;
        combine({{500, 500, 500, AWB_LIGHT_OUTSIDE}, {500, 500, 500, AWB_LIGHT_INVALID}});
        EXPECT_EQ(daylight.block_count, extension - 10);
    }
}

TEST_F(ShortExposureLights, AStartNodeBeyond12BitsStaysWithinTheWeightCurve)
{
    weights.mode = AWB_LUMA_WEIGHT_BY_LIGHT;
    // The 7 stands at the last point of the curve, so the sum shows that a start node of 12000,
    // far above 4095, is held to the curve's end.
    weights.weight[2][AWB_LUMA_CURVE_POINTS - 1] = 7;
    handle.nodes.start = 12'000;
    combine({{2000, 3000, 2000, AWB_LIGHT_D}}); // its level in the merged picture is 6913
    EXPECT_EQ(daylight.weight_sum, 7);
}

TEST_F(ShortExposureLights, SmallSharesFadeBeforeTheTunedProbabilityCounts)
{
    handle.lights[AWB_LIGHT_T].weight_sum = 5;
    handle.lights[AWB_LIGHT_F].weight_sum = 25;
    daylight.weight_sum = 70;
    // Shares up to the floor of 10 become 0 and those from 40 on stay. Between them they are
    // stretched: 25 becomes (25 - 10) x 40 / (40 - 10) = 20.
    handle.settings.p0_refinement = {.enable = 1, .maximum = 40, .floor = 10};
    handle.frame.algo_light_value = 100;
    handle.search.se_lv_offset = 20;
    // Column 12 is the light value 100 + 20 in steps of ten.
    handle.tuning.hdrp1.probability[AWB_LIGHT_F][12] = 78;
    handle.tuning.hdrp1.probability[AWB_LIGHT_D][12] = 22;
    hdrwb_calc_light_prob(handle);
    // The shares 20 and 70 make 22% and 78% of their sum 90. The tuned probabilities turn them
    // into 20 x 78 = 1560 and 70 x 22 = 1540, which is 50% each.
    EXPECT_THAT(handle.probabilities.p0, ElementsAre(0, 0, 0, 22, 0, 78, 0, 0)) << "from 0, 20 and 70";
    EXPECT_THAT(handle.probabilities.p, ElementsAre(0, 0, 0, 50, 0, 50, 0, 0));
}

TEST(ShortExposureConfidence, IsTheProductOfItsFactors)
{
    hdrwb_handle_t handle;
    handle.lights[AWB_LIGHT_T].block_count = 30;
    handle.lights[AWB_LIGHT_S].block_count = 70;
    handle.total_block_count = 100;
    handle.target_distance.distance = 50;
    handle.search.se_lv_offset = 20;
    handle.settings.extra_color_rows[31] = {4, 8, 4};
    handle.settings.extra_color_rows[32] = {999}; // an excluded colour
    handle.settings.sa_enable = 1;
    handle.outdoor_probability = 300;
    handle.light_value_confidence = 224;

    // Each reading lies in the middle of its ramp.
    const auto ramp = [](int16_t x, int16_t y) { return awb_hdr_ramp_t{0, int16_t(2 * x), 0, int16_t(2 * y)}; };
    handle.tuning.hdrconfidence = {ramp(100, 128), ramp(50, 192), 30, 100, ramp(40, 256), ramp(20, 512)};
    handle.tuning.hdrconfidence2 = {ramp(10, 64), ramp(300, 1024)};
    handle.tuning.hdrconfidence2.by_light_value[11] = 1;
    hdrwb_calc_confidence(handle);
    EXPECT_THAT(handle.confidence.factors, ElementsAre(128, 192, 256, 512, 64, 1024, 224));
    // A factor of 256 stands for 1, so the total is 256 x 0.65625 = 168.
    EXPECT_EQ(handle.confidence.total, 256 * 0.5 * 0.75 * 2 * 0.25 * 4 * 0.875);

    // The tungsten count of 30 no longer reaches the 31 set here, so the third factor is 256 and
    // not the 1 of its ramp. Ramps left at zero also give the neutral 256.
    handle.tuning.hdrconfidence = {ramp(100, 128), ramp(50, 256), 31, 100, ramp(40, 1)};
    handle.tuning.hdrconfidence2 = {ramp(10, 64)};
    handle.settings.custom = {.enable = 1, .confidence = 128};
    hdrwb_calc_confidence(handle);
    EXPECT_THAT(handle.confidence.factors, ElementsAre(128, 256, 256, 256, 256, 256, 256));

    // The first factor and the custom confidence are a half each, hence a quarter of the way from
    // 512: red gains 100 of the 400 and blue loses 100.
    handle.estimate.target = {912, 512, 112};
    hdrwb_blend_conf_gain(handle);
    EXPECT_EQ(handle.se.targets.target, (awb_gain_t{612, 512, 412})) << "a quarter of the way";
}

} // namespace
} // namespace awb
