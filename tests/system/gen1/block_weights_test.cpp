// Which blocks the first generation listens to, and how much.
#include <vector>

#include "simulator/hdr_statistics.h"
#include "simulator/tuning/hdr.h"
#include "support/sample_camera.h"
#include "system/gen1/estimate_fixture.h"

namespace awb::test {
namespace {

class BlockWeights : public EstimateTest {
protected:
    /// The share that the right half, in daylight, gets against the left half under tungsten.
    int daylight_share(double daylight_level = sim::kWhiteLevel, int light_value = 80) const
    {
        return shoot(halves(grey(kTungsten), grey(kD65, daylight_level)), light_value)
            .awb_info.light_prob.p0[AWB_LIGHT_D];
    }
};

TEST_F(BlockWeights, AParentBlockNeedsMoreThanHalfOfItsBlocksInOneLight)
{
    // Foliage is the ground because it is not neutral, so only the painted patches can make a
    // parent block count.
    sim::Scene scene(sim::kFoliage.under_d65);
    // The patches lie in three neighbouring parent blocks of 16. The first has 8 daylight blocks,
    // exactly half, and fails. The second has 9 and the third 12 beside 4 of tungsten, and these
    // two make the total.
    scene.paint({0, 0, 4, 2}, grey(kD65));
    scene.paint({4, 0, 3, 3}, grey(kD65));
    scene.paint({8, 0, 4, 3}, grey(kD65)).paint({8, 3, 4, 1}, grey(kTungsten));
    EXPECT_EQ(shoot(scene).awb_info.neutral_pb_total, 2u);

    // The limit has to be exceeded, not just reached: at 9 the parent block with 9 daylight blocks
    // drops out, and the one with 12 remains.
    normal.refinement.min_neutral_blocks = 9;
    const awb_light_stat_t stat = shoot(scene).awb_info.light_stat;
    EXPECT_EQ(stat.pb_count[AWB_LIGHT_D], 1);
    EXPECT_NEAR(stat.xr[AWB_LIGHT_D], calibration.point(kD65).x, 2) << "the tungsten blocks are no part of its colour";
}

TEST_F(BlockWeights, ParentBlocksOfFiveByFiveGiveTheSameMix)
{
    tuning.stat_config.win_num_x = 120;
    tuning.stat_config.win_num_y = 90;
    // 120 by 90 blocks in fives give the 24 by 18 parent blocks checked below. Columns 90 to 119
    // are a quarter of the width, and the daylight there is 15 times darker, which must not lower
    // its share of 0.25.
    const awb_output_t output = shoot(sim::Scene(grey(kTungsten, 3000), 120, 90).paint({.x = 90}, grey(kD65, 200)));
    EXPECT_EQ(output.awb_info.neutral_pb_total, 24u * 18);
    EXPECT_THAT(output.pv_awb_gain, GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.25), 1));
}

TEST_F(BlockWeights, TunedTablesWeighByPlace)
{
    setup.source = sim::TuningSource::kDatabase;
    awb_weightcontrol_Param& control = normal.weightcontrol;
    control = {.preset_enable = 1, .preset_width = 32, .preset_height = 24, .roi_width = 32, .roi_height = 24};
    // The table runs row by row, so i % 32 is the column. The right half weighs 128 against 32,
    // which gives daylight 128 / 160 = 0.8.
    for (int i = 0; i < 32 * 24; ++i)
        control.preset_weights[i] = i % 32 < 16 ? 32 : 128;
    EXPECT_THAT(gain(halves(grey(kTungsten), grey(kD65))), GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.8), 1));

    control.roi_enable = 1;
    // Columns 16 to 31 and rows 0 to 23, both ends included, are the whole daylight half. With it
    // shut out only tungsten is left, whatever the table says.
    control.exclusive[0] = {128, 16, 31, 0, 23};
    EXPECT_THAT(gain(halves(grey(kTungsten), grey(kD65))), GainNear(gain_of(kTungsten), 1));
}

TEST_F(BlockWeights, ZoomAndStrobeLeaveTheBorderOut)
{
    // The lamp spans columns 28 to 99 and rows 12 to 83, which are parent columns 7 to 24 and
    // parent rows 3 to 20. The strobe crop of 7 and 3 on each side thus leaves exactly the lamp.
    const sim::Scene scene = sim::Scene(grey(kD65)).paint({28, 12, 72, 72}, grey(kTungsten));
    normal.info.zoom_level = 4;
    normal.misc.strobe_crop_x = 7;
    normal.misc.strobe_crop_y = 3;
    setup.source = sim::TuningSource::kDatabase;
    sim::Camera camera(tuning, setup);
    // Without a zoom or the strobe, the lamp fills 18 x 18 of the 32 x 24 parent blocks.
    EXPECT_EQ(camera.shoot(scene).awb_info.light_prob.p[AWB_LIGHT_T], 18 * 18 * 100 / (32 * 24));

    camera.input.zoom = {.offset_x = 1500, .width = 1000};
    EXPECT_THAT(camera.shoot().pv_awb_gain, NeutralWithin(2, grey(kTungsten)));

    ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{16, 12, 8, 8}), AWB_OK);
    EXPECT_THAT(camera.shoot().pv_awb_gain, NeutralWithin(2, grey(kTungsten))) << "the middle of the new grid";
    // The strobe crop is counted in parent blocks, so the grid of 32 by 24 has to be back before
    // the strobe is tried. The zoom is cleared as well, or it could hide a crop that does not
    // work.
    camera.set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{32, 24, 4, 4});

    camera.input.zoom = {};
    camera.input.strobe_fired = 1;
    EXPECT_THAT(camera.shoot().pv_strobe_awb_gain, NeutralWithin(2, grey(kTungsten)));
}

TEST_F(BlockWeights, BrightnessCountsAsTheModeSays)
{
    awb_pbweight_Param& weights = normal.pbweight;
    EXPECT_EQ(daylight_share(3000), 50);

    // Curve 0 serves tungsten and curve 2 daylight here, so daylight gets 32 / (8 + 32) = 80
    // percent. Both curves are flat, and the level plays no part.
    sim::fill(weights.weight[0], 8);
    sim::fill(weights.weight[2], 32);
    EXPECT_EQ(daylight_share(), 80) << "by light";

    // The dim curve is flat, the two others rise with the level: 4 at level 45, 12 at level 138.
    weights.mode = AWB_LUMA_WEIGHT_BY_LV;
    // At light value 25, halfway to the first point, the dim curve's 8 is averaged with the next
    // curve: (8 + 4) / 2 = 6 for tungsten and (8 + 12) / 2 = 10 for daylight, so 10 / 16 = 62.5,
    // rounded to 63. At 80 the two upper curves agree, and 12 / 16 gives 75.
    weights.lv_points[1] = 50;
    weights.lv_points[2] = 100;
    for (int point = 0; point < AWB_LUMA_CURVE_POINTS; ++point)
        weights.weight[1][point] = weights.weight[2][point] = point < 6 ? 4 : 12;
    EXPECT_EQ(daylight_share(3000, 0), 50);
    EXPECT_EQ(daylight_share(3000, 25), 63) << "10 against 6";
    EXPECT_EQ(daylight_share(3000, 80), 75);

    weights.mode = AWB_LUMA_WEIGHT_PROPORTIONAL;
    // The weight is now the level itself: 138 / (138 + 45) is about 75 percent.
    EXPECT_NEAR(daylight_share(3000), 75, 1);
    weights.shift = 1000;
    EXPECT_EQ(daylight_share(3000), 50);
}

TEST_F(BlockWeights, TheLongExposureOfAnHdrFrameCountsLessBeyondTheStartNode)
{
    constexpr uint32_t kRatio = 400;
    sim::tune_hdr(tuning);
    awb_hdrblockweight_Param& weights = tuning.hdrwb.hdrblockweight;
    weights.le_start_weight = 32;
    // The bright blocks are too few to lift the start node above the rest.
    const sim::Scene scene = sim::Scene(grey(kTungsten, 500)).add_noise(1).paint({.x = 120}, grey(kD65, 3600));
    sim::HdrStatistics statistics(scene, tuning.stat_config, kRatio);
    // Builds a new camera on each call, so that a change to the weights made between two calls
    // reaches the library through its tuning. The statistics are shared by the calls and handed
    // over again for each frame.
    const auto estimate = [&] {
        sim::Camera camera(tuning, {.isp = sim::Isp::k7s});
        camera.input.hdr_ratio = kRatio;
        camera.input.hdr_mode = 1;
        for (int frame = 0; frame < 2; ++frame) {
            camera.set(AWB_ALGO_CTRL_SET_HLS_BUF, statistics.hand_over(1));
            camera.run_frame();
        }
        return camera.output;
    };
    // Columns 120 to 127 are two parent blocks wide and 24 high. Unweighted, each parent block
    // counts 16.
    constexpr int kBrightBlocks = 2 * 24;
    EXPECT_EQ(estimate().awb_info.light_stat.weighted_count[AWB_LIGHT_D], 16 * kBrightBlocks);

    weights.le_enable = 1;
    const awb_output_t output = estimate();
    // The weight falls in a straight line from the start node to nothing at 4095. At level 3600
    // there are 495 steps left, so the share is 495 / (4095 - start node). To stay below one half,
    // the node has to lie below 3105, which keeps the drop clear of the tolerance of one unit per
    // parent block.
    const double left = (4095.0 - 3600) / (4095 - output.hdr_start_node);
    ASSERT_LT(left, 0.5);
    EXPECT_NEAR(output.awb_info.light_stat.weighted_count[AWB_LIGHT_D], 16 * left * kBrightBlocks, kBrightBlocks);
    // The tungsten part at level 500 lies below the start node and keeps its full 16 per parent
    // block.
    EXPECT_EQ(output.awb_info.light_stat.weighted_count[AWB_LIGHT_T], 16 * (32 * 24 - kBrightBlocks));
}

TEST_F(BlockWeights, APresetFollowsTheGreysNearItsLightAndIsHeldToItsArea)
{
    const awb_xy_t preset = calibration.point(kTungsten);
    const awb_box_t areas[] = {window_around(grey(kTungsten), 30), normal.pwb.reference_area};
    // One statement both empties the bounds and binds the reference to them, so the slots not
    // filled in the loop stay zero.
    awb_light_bounds_t& bounds = tuning.stat_config.light_bounds = {};
    for (int slot = 0; slot < 2; ++slot) {
        bounds.x_max[slot] = areas[slot].x_max;
        bounds.x_min[slot] = areas[slot].x_min;
        bounds.y_max[slot] = areas[slot].y_max;
        bounds.y_min[slot] = areas[slot].y_min;
    }
    setup.awb_mode = preset_of(kTungsten);

    // 20 and 10 off the preset's point is inside the window of 30, so the grey is followed
    // exactly. The D65 half lies outside and has no say.
    const sim::Color near = off(kTungsten, -20, 10);
    EXPECT_THAT(gain(halves(near, grey(kD65))), NeutralWithin(1.5, near));
    const sim::Color far = off(kTungsten, 200, 0);
    // A grey 200 off in x is followed only as far as the window reaches, to 30 from the preset's
    // point.
    const awb_gain_t at_edge = white_gain(color_at({preset.x + 30, preset.y}));
    EXPECT_THAT(gain(sim::Scene(far)), GainNear(at_edge, 1));
    // 8 by 76 blocks are 2 by 19 = 38 parent blocks. The result goes 38 / 77 of the way from the
    // preset's own gain to the edge of the window.
    EXPECT_THAT(gain(sim::Scene(sim::kFoliage.under_d65).paint({.width = 8, .height = 76}, far)),
                GainNear(mixed(gain_of(kTungsten), at_edge, 38.0 / 77), 1))
        << "38 parent blocks where 77 are enough";
}

TEST_F(BlockWeights, ABlockOnTheEdgeOfAnAreaIsSharedByDistance)
{
    const awb_box_t daylight = calibration.areas[AWB_LIGHT_D];
    const sim::Scene scene(color_at({daylight.x_max - 5, daylight.y_max - 25}));
    // The margins are set while smoothing is still off, and the blocks then belong to daylight
    // entirely. They take effect only with the enable flag below.
    normal.statsmooth.margin[AWB_LIGHT_D] = normal.statsmooth.margin[AWB_LIGHT_S] = 10;
    EXPECT_EQ(shoot(scene).awb_info.light_prob.p[AWB_LIGHT_D], 100);

    normal.statsmooth.enable = 1;
    const awb_info_t info = shoot(scene).awb_info;
    // Each area's share grows with the distance to the other: 15 / (5 + 15) = 75 percent for
    // daylight. The shares must add up to 100 and the total must stay at 768, so a block is
    // divided and not counted twice.
    EXPECT_NEAR(info.light_prob.p[AWB_LIGHT_D], 75, 6) << "5 from the daylight box, 15 from that of shade";
    EXPECT_EQ(info.light_prob.p[AWB_LIGHT_D] + info.light_prob.p[AWB_LIGHT_S], 100);
    EXPECT_NEAR(info.neutral_pb_total, 32 * 24, 1);
    // Tungsten lies well inside its own area, so smoothing leaves its blocks whole.
    EXPECT_EQ(shoot(sim::Scene(grey(kTungsten))).awb_info.light_stat.pb_count[AWB_LIGHT_T], 32 * 24);
}

TEST_F(BlockWeights, ManualFlashWeighsByItsTableWhileItHasOne)
{
    // A manual mode listens to the first two areas only, and tungsten's is the second.
    setup.awb_mode = AWB_MODE_MWB;
    sim::Camera camera(tuning, setup);
    camera.show(sim::Scene(grey(kTungsten)));
    // Each call shoots the same card again. The sum of green is used because a weight that is
    // equal everywhere would cancel out in the gain.
    const auto green_sum = [&] { return camera.shoot().awb_info.light_stat.sum_g[AWB_LIGHT_T]; };
    const int32_t unweighted = green_sum();
    ASSERT_GT(unweighted, 0);

    // One weight per parent block, all of them 2.
    const std::vector<uint16_t> table(32 * 24, 2);
    const struct {
        uint16_t shift;
        int32_t sum;
    } cases[] = {{2, unweighted / 2}, {32, unweighted}, {0, unweighted * 2}};
    // The weight is scaled down by the shift: 2 >> 2 halves the sum and 2 >> 0 doubles it. A shift
    // of 32 is out of range for a 32-bit value, and the sum is expected as if there were no table.
    for (const auto& c : cases) {
        awb_box_t area{};
        camera.exchange(AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA,
                        awb_flash_mwb_info_t{gain_of(kD50), 1, 32, 24, c.shift, table.data()}, area);
        EXPECT_NEAR(green_sum(), c.sum, c.sum / 100.0) << "shift " << c.shift;
    }

    // Freeing the working buffer takes the table with it. The last case had doubled the sum, so
    // the plain sum here shows that a new buffer starts without weights.
    camera.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
    camera.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    EXPECT_EQ(green_sum(), unweighted);
}

TEST_F(BlockWeights, ANonBayerSensorIsBalancedThroughItsMatrices)
{
    // This sensor's red and blue are exchanged. The first matrix also takes 12 bits down to 8.
    normal.nonbayer.matrices = {1, {0, 0, 64, 0, 64, 0, 64, 0, 0}, {0, 0, 64, 0, 64, 0, 64, 0, 0}};
    setup.source = sim::TuningSource::kDatabase;
    const sim::Color rgb = grey(kTungsten, 3500);
    // Red and blue change places as in the matrices, whose 64 is a sixteenth of 1024, the 1.0 used
    // by the next test. The estimate sees the tungsten grey, but the gain has to suit the raw
    // channels.
    const sim::Color raw{rgb.b, rgb.g, rgb.r};
    const awb_output_t output = shoot(sim::Scene(raw));
    EXPECT_EQ(output.awb_info.light_prob.p[AWB_LIGHT_T], 100);
    EXPECT_THAT(output.pv_awb_gain, NeutralWithin(2, raw));

    // Runs before the init, because the sensor's properties have to be known when the tuning is
    // taken in.
    setup.before_init = [](sim::Camera& camera) {
        camera.set(AWB_ALGO_CTRL_SET_SENSOR_INFO, awb_sensor_info_t{.rc_cnv = 1});
    };
    const awb_output_t kept = shoot(sim::Scene(raw));
    EXPECT_EQ(kept.awb_info.light_prob.p[AWB_LIGHT_T], 0) << "the blocks keep the light that the ISP saw";
    EXPECT_THAT(kept.pv_awb_gain, NeutralWithin(2, raw));
}

TEST_F(BlockWeights, ANonBayerSensorMayTakeItsMatrixFromThePreviousGain)
{
    normal.nonbayer.matrices = {1, {0, 0, 64, 0, 64, 0, 64, 0, 0}, {1024, 0, 0, 0, 1024, 0, 0, 0, 1024}};
    setup.source = sim::TuningSource::kDatabase;
    setup.before_init = [](sim::Camera& camera) {
        camera.set(AWB_ALGO_CTRL_SET_SENSOR_INFO, awb_sensor_info_t{.rc_cnv = 1, .use_previous_gain = 1});
    };
    sim::Camera camera(tuning, setup);
    const sim::Color dim = grey(kTungsten, 240); // the matrix cuts off at 255
    // The previous gain is 1.0 on this first frame and changes nothing. The gain is kept by value,
    // because the second frame is checked against it.
    const awb_gain_t first = camera.shoot(sim::Scene(dim)).pv_awb_gain;
    EXPECT_THAT(first, NeutralWithin(2, dim)) << "a new instance has a gain of 1.0";

    const awb_light_stat_t stat = camera.shoot().awb_info.light_stat;
    const double green = stat.sum_g[AWB_LIGHT_T];
    // The second frame is divided by the first one's gain, where 512 is 1.0. Its red to green
    // ratio is therefore that of the raw colour times 512 / first.r, and blue goes the same way.
    EXPECT_NEAR(stat.sum_r[AWB_LIGHT_T] / green, dim.r / dim.g * 512 / first.r, 0.01);
    EXPECT_NEAR(stat.sum_b[AWB_LIGHT_T] / green, dim.b / dim.g * 512 / first.b, 0.01);
}

TEST_F(BlockWeights, AModuleThatDiffersByLightIsBalancedUnderEach)
{
    const sim::Light lights[] = {kD65, kTriBand, kTungsten};
    // What the module reports for a golden grey: red is off by 4 percent up, not at all, or 5
    // percent down, and blue by the inverse. The error differs by light, so one correction for all
    // three could not balance them.
    const auto seen = [](sim::Light light) {
        const sim::Color golden = grey(light);
        const double red = light == kD65 ? 1.04 : light == kTriBand ? 1.0 : 0.95;
        return sim::Color{golden.r * red, golden.g, golden.b / red};
    };
    // Each entry pairs the module's own gain with the golden one. The index ties it to its light,
    // so the order of lights above has to be that of the tuning table.
    for (int i = 0; i < AWB_OTP_LIGHT_NUM; ++i)
        normal.otpgain.light[i] = {sim::white_gain(seen(lights[i])), gain_of(lights[i])};
    setup.source = sim::TuningSource::kDatabase;
    setup.isp = sim::Isp::k7_0; // its sums come without the pregain, which the simulated ISP never applies
    setup.before_init = [](sim::Camera& camera) {
        camera.set(AWB_ALGO_CTRL_SET_OTP_GAIN, awb_otp_gain_info_t{.CalibLightNum = 3});
    };
    for (const sim::Light light : lights)
        EXPECT_THAT(gain(sim::Scene(seen(light))), NeutralWithin(2, seen(light))) << sim::info(light).name;
}

} // namespace
} // namespace awb::test
