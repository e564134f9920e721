// What the sample tuning leaves off, each seen to move the gain.
#include <cstring>

#include "api/util/util_if.h"
#include "gen2/state.h"
#include "second_generation.h"
#include "support/environment.h"
#include "support/log_capture.h"

namespace awb::test {
namespace {

using Gen2Feature = SecondGeneration;

// The left half of the mixed scene is tungsten and falls into the detector's area, so detector 1
// reports a confidence of 0.5. Predictor 1 takes that object's weight away with full confidence,
// which leaves the daylight half alone to set the gain.
TEST_F(Gen2Feature, ADetectedObjectLosesItsWeight)
{
    group.objectdetector.detectors[1] = sim::detector_around(group, point_of(kTungsten), 30);
    group.integrator.predictors[1] = {.conf = certainty(), .object = {1, {}, 1, {AWB2_IG_SOURCE_DETECTOR + 1}}};
    start();
    EXPECT_THAT(shoot(mixed_scene()), NeutralWithin(1, grey(kD65)));
    EXPECT_EQ(property(AWB2_PROP_OD_CONF + 1), 0.5f);
}

TEST_F(Gen2Feature, TheSummaryAndTheSceneReportShowWhatTookWeight)
{
    group.objectdetector.detectors[1] = sim::detector_around(group, point_of(kTungsten), 30);
    // The constant 0.6 is the share of weight that the object loses. The tungsten half keeps 0.4,
    // so the frame as a whole keeps 0.5 * 0.4 + 0.5 = 0.7, the 70 in the summary.
    group.integrator.predictors[2] = {.conf = sim::confidence_from(sim::add_lut(group, 0.6f)),
                                      .object = {1, {}, 1, {AWB2_IG_SOURCE_DETECTOR + 1}}};
    // Entry 3 means predictor 2, entry 1 predictor 0 and entry 2 predictor 1. The last entry leads
    // to index AWB2_IG_NUM and has to be reported as not detected, with a confidence of 0.
    const uint8_t watched[] = {3, 1, 2, AWB2_IG_NUM + 1}; // counted from 1
    std::copy(std::begin(watched), std::end(watched), group.misc.scene_detect);
    const ScopedProperty summary("vendor.debug.awb_alg.log.level", "1");
    const LogCapture log;
    start({.hooks = {.print = log.print, .print_err = log.print_err}});
    shoot(mixed_scene());

    std::string text = log.text();
    // The expected pieces may run across line breaks in the log, so the breaks go before the
    // search.
    std::erase(text, '\n');
    // Half the frame keeps 40% of its weight.
    EXPECT_THAT(text, testing::HasSubstr("W3:70,W4:100,W3_IG2:70,{GainPx}"));
    // Predictors 0 and 2 appear with their level and confidence in percent, 100 and 60. Detector 1
    // shows 50 because half the frame lies in its area.
    EXPECT_THAT(text, testing::HasSubstr("{IG}0:0-100,2:0-60,{OD}1:50,"));
    const auto scenes = camera->get<awb_scene_detect_info_t>(AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO);
    // The order is that of the watched list, not of the predictors: predictor 2 comes first with
    // 60, then predictor 0 with 100.
    EXPECT_THAT(scenes.detected, testing::ElementsAre(1, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(scenes.confidence, testing::ElementsAre(60, 100, 0, 0, 0, 0, 0, 0));
}

TEST_F(Gen2Feature, APredictorFollowsADetectedObject)
{
    group.objectdetector.detectors[2] = sim::detector_around(group, point_of(kTungsten), 30);
    // The confidence is read from a curve over the detector's own confidence, and the gain from
    // the detector's gain properties. Tungsten fills half the frame, so the input is 0.5. That is
    // past the curve's last point at 0.25, and the predictor is fully confident.
    group.integrator.predictors[1] = {
        .conf = sim::confidence_from(sim::add_lut(group, sim::Curve{{0, 0}, {0.25f, 1}}), AWB2_PROP_OD_CONF + 2),
        .gain = sim::gain_from_properties(AWB2_PROP_OD_GAIN_R + 2, AWB2_PROP_OD_GAIN_B + 2)};
    // Predictor 1 gets the level ahead of predictor 0 and at full confidence leaves it no share.
    // In the plain D50 frame the detector finds nothing, the curve gives 0, and predictor 0
    // decides again.
    sim::set_predictor_levels(group, {{1}, {0}});
    start();
    EXPECT_THAT(shoot(mixed_scene()), NeutralWithin(1, grey(kTungsten)));
    EXPECT_THAT(shoot(grey(kD50)), NeutralWithin(1, grey(kD50)));
}

TEST_F(Gen2Feature, AnExclusionTakesOutTheColourThatItIsCentredOn)
{
    // The table is indexed by the distance from the centre on both axes. Within 30 on both the
    // value is 0 and the colour is taken out; at 60 on either axis it is 100 and the colour stays.
    // The rim row is flat because its distance on the first axis is already enough.
    const sim::Curve rim{{0, 100}};
    const sim::Curve pit{{-60, 100}, {-30, 0}, {30, 0}, {60, 100}};
    group.integrator.predictors[1] = {
        .conf = certainty(),
        .exclusion = {.enable = 1,
                      .lut = sim::add_lut(group, sim::Table2d{{-60, rim}, {-30, pit}, {30, pit}, {60, rim}}),
                      .strength_scale = 1,
                      .prop_yr = AWB2_PROP_CUSTOM + 1,
                      .prop_xr = AWB2_PROP_CUSTOM}};
    start();
    // Both rounds use the same camera, so the second one also shows that the exclusion moves when
    // the host writes a new centre into custom properties 0 and 1.
    for (const auto& [excluded, left] : {std::pair{kD65, kTungsten}, {kTungsten, kD65}}) {
        camera->set(AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, awb_custom_prop_info_t{0, 1, 1.0f * point_of(excluded).x});
        camera->set(AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, awb_custom_prop_info_t{1, 1, 1.0f * point_of(excluded).y});
        EXPECT_THAT(shoot(mixed_scene()), NeutralWithin(1, grey(left)));
    }
}

TEST_F(Gen2Feature, TheHostCanOpenTheGateOfAPredictorThatOutranksTheStatistics)
{
    // The gate is custom property 0: the curve turns 0 into no confidence and 1 into full
    // confidence. Until the host sets the property, the predictor has no effect although its level
    // comes first.
    group.integrator.predictors[1] = {
        .conf = sim::confidence_from(sim::add_lut(group, sim::Curve{{0, 0}, {1, 1}}), AWB2_PROP_CUSTOM),
        .gain = sim::fixed_gain(group, gain_of(kShade))};
    sim::set_predictor_levels(group, {{1}, {0}});
    // Scene entries count from 1, so 2 watches predictor 1.
    group.misc.scene_detect[0] = 2;
    start();
    const auto reported = [&] {
        return camera->get<awb_scene_detect_info_t>(AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO).confidence[0];
    };
    EXPECT_THAT(shoot(grey(kTungsten)), NeutralWithin(1, grey(kTungsten)));
    EXPECT_EQ(reported(), 0);
    EXPECT_EQ(property(AWB2_PROP_GAINPX_STAT_WEIGHT), 1);

    camera->set(AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, awb_custom_prop_info_t{0, 1, 1});
    // With the gate open the fixed shade gain replaces the estimate and the weight of the
    // statistics drops to 0. The full white balance gain in the output still follows the tungsten
    // scene, so the two outputs differ here.
    EXPECT_THAT(shoot(grey(kTungsten)), GainNear(gain_of(kShade), 0.3));
    EXPECT_THAT(camera->output.pv_full_wb_gain, NeutralWithin(1, grey(kTungsten)));
    EXPECT_EQ(reported(), 100);
    EXPECT_EQ(property(AWB2_PROP_GAINPX_STAT_WEIGHT), 0);

    // The value stays 1 and just the enable field goes to 0, so it is that field which closes the
    // gate.
    camera->set(AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, awb_custom_prop_info_t{0, 0, 1});
    EXPECT_THAT(shoot(grey(kTungsten)), NeutralWithin(1, grey(kTungsten))) << "the property is withdrawn";
}

TEST_F(Gen2Feature, PositionWeightsLastAsLongAsTheirTuningAndTheirGrid)
{
    // The weights form a grid of 32 by 24. The loop fills the first 16 columns of each row and
    // leaves the others at 0, so that the tungsten half alone counts.
    group.weightcontrol = {.preset_enable = 1, .preset_width = 32, .preset_height = 24};
    for (int row = 0; row < 24; ++row)
        std::fill_n(&group.weightcontrol.preset_weights[32 * row], 16, 128);
    start();
    EXPECT_THAT(shoot(mixed_scene()), NeutralWithin(1, grey(kTungsten)));

    // A grid of 16 by 12 no longer fits the weights, so they must not be applied. Both halves
    // count again, and the red gain rises well above that of tungsten.
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_PB_CONFIG, awb_pb_config_t{16, 12, 8, 8}), AWB_OK);
    const awb_gain_t unweighted = shoot(mixed_scene());
    EXPECT_EQ(property(AWB2_PROP_STAT_AVAILABLE_RATIO), 100);
    EXPECT_GT(unweighted.r, 1.2 * gain_of(kTungsten).r);

    start();
    // The new camera has started with the weights on. Switching them off by a reload has to drop
    // what it already holds, and the gain must match the unweighted one from the other grid.
    group.weightcontrol.preset_enable = 0;
    reload();
    EXPECT_THAT(shoot(mixed_scene()), GainNear(unweighted, 0.3));
}

TEST_F(Gen2Feature, APreferenceLeavesTungstenWarm)
{
    const awb_xy_t warm = point_of(kTungsten);
    const uint16_t none = sim::add_lut(group, AWB_GAIN_UNIT);
    // Both default tables hold the unit gain, so a light outside the sub point's outer radius is
    // left neutral, as the D65 frame checks.
    group.preferencepx = {.enable = 1, .default_r_lut = none, .default_b_lut = none};
    group.preferencepx.sub_points[0] = {.source = {.enable = 1,
                                                   .conf_lut = sim::add_lut(group, 1),
                                                   .r_lut = sim::add_lut(group, 576),
                                                   .b_lut = sim::add_lut(group, 448)},
                                        .x = static_cast<int16_t>(warm.x),
                                        .y = static_cast<int16_t>(warm.y),
                                        .inner_radius = 20,
                                        .outer_radius = 100};
    start();
    const awb_gain_t neutral = gain_of(kTungsten);
    // With a unit of 512, 576 is 9/8 more red and 448 is 7/8 of the blue. The gain without
    // preference has to stay neutral beside it.
    EXPECT_THAT(shoot(grey(kTungsten)), GainNear({neutral.r * 9 / 8, neutral.g, neutral.b * 7 / 8}, 0.7));
    EXPECT_THAT(camera->output.awb_sync_input_dx2.no_pref_gain, GainNear(neutral, 0.5));
    EXPECT_THAT(shoot(grey(kD65)), NeutralWithin(1, grey(kD65)));
}

TEST_F(Gen2Feature, AChosenTemperatureShiftsTheGain)
{
    // A tenth more red for each 1000 K above the estimate.
    for (int i = 0; i < AWB_MWB2_POINT_NUM; ++i)
        tuning.normal.mwb2.r[i] = AWB_GAIN_UNIT * std::max(i, 1) / 10;
    // Entry 10 of the table is the unit gain and each entry beside it differs by a tenth; entry 0
    // repeats entry 1 so that it is not zero. The expected 5/4 is 2.5 tenths, so the 6500 K asked
    // for lie 2500 K above an estimate of 4000 K.
    start({.awb_mode = AWB_MODE_MWB2});
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_MWB2_CCT, uint32_t{6500}), AWB_OK);
    const awb_gain_t neutral = gain_of(kTriBand);
    EXPECT_THAT(shoot(grey(kTriBand)), GainNear({neutral.r * 5 / 4, neutral.g, neutral.b}, 1));
}

TEST_F(Gen2Feature, APresetFollowsTheGreysNearItsLightAndElseItsOwnGain)
{
    // The ISP sorts the blocks of a preset into the preset's own area and the reference area.
    const awb_xy_t centre = point_of(kTriBand);
    auto& bounds = tuning.stat_config.light_bounds;
    // The area reaches 60 to each side of the preset's light. Cool white falls close enough to be
    // balanced by its own greys, while the green frame offers none and gets the preset's gain.
    bounds = {.x_max = {centre.x + 60}, .x_min = {centre.x - 60}, .y_min = {centre.y - 60}, .y_max = {centre.y + 60}};
    start({.awb_mode = AWB_MODE_PRESET_FIRST + static_cast<uint32_t>(kTriBand)});
    EXPECT_THAT(shoot(grey(kCoolWhite)), NeutralWithin(1, grey(kCoolWhite)));
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kTriBand), 0.3));
}

TEST_F(Gen2Feature, WithoutAnyGainTheTargetStays)
{
    // With this fallback off, a green frame yields no gain from any source. The target then keeps
    // its last value: daylight on a new camera, horizon after the horizon frame.
    group.nonreliablepx.enable = 0;
    start();
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kD65), 0.3));
    shoot(grey(kHorizon));
    EXPECT_THAT(shoot(green()), NeutralWithin(1, grey(kHorizon)));
}

TEST_F(Gen2Feature, ASimulationStartsFromARecordedHistory)
{
    start();
    // The green frame gives no grey to measure, so the recorded gain shows through. It has to be
    // set after the start and before the first frame.
    awb_tempo_sim_info_t history{.gain = gain_of(kTriBand), .light_value = 80, .queue_tail = 7};
    ASSERT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO, &history, sizeof history, nullptr, 0), AWB_OK);
    EXPECT_THAT(shoot(green()), GainNear(gain_of(kTriBand), 0.3));
}

TEST_F(Gen2Feature, RecordedParentBlocksOfTheSameGridReplaceTheScene)
{
    start();
    // A block holds sums over 16 pixels, so its mean is the tungsten grey again.
    const sim::Color sum = grey(kTungsten) * 16;
    const std::vector blocks(kMaxGridCells, awb_pb_stat_t{static_cast<uint32_t>(sum.r), static_cast<uint32_t>(sum.g),
                                                          static_cast<uint32_t>(sum.b), 16, AWB_LIGHT_T});
    // 32 columns match the camera's grid and the recorded tungsten replaces the daylight scene.
    // With 31 the record is refused, and the tungsten of the round before must not linger.
    for (const auto& [columns, light] : {std::pair{32u, kTungsten}, {31u, kD65}}) {
        const ExifStatistics recorded{columns, 24, blocks.data()};
        const ExifItem item{AWBSIM_SET_EXIF_IN_STAT, &recorded, sizeof recorded};
        ASSERT_EQ(awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(ExifItems{1, &item})),
                  AWB_OK);
        EXPECT_THAT(shoot(grey(kD65)), NeutralWithin(1, grey(light))) << columns;
    }
}

TEST_F(Gen2Feature, RecordedParentBlocksComeOnlyThroughAWholeAddress)
{
    start();
    const sim::Color sum = grey(kTungsten) * 16;
    const std::vector blocks(kMaxGridCells, awb_pb_stat_t{static_cast<uint32_t>(sum.r), static_cast<uint32_t>(sum.g),
                                                          static_cast<uint32_t>(sum.b), 16, AWB_LIGHT_T});
    const ExifStatistics recorded{32, 24, blocks.data(), {}, 0};
    // Sizes grow from round to round, so no whole record comes before a cut one and a tungsten
    // result cannot be left over from earlier.
    for (uint32_t size = 1; size <= sizeof recorded; ++size) {
        // Cut where the item ends, so that a read beyond it shows.
        std::vector<std::byte> cut(size);
        std::memcpy(cut.data(), &recorded, size);
        const ExifItem item{AWBSIM_SET_EXIF_IN_STAT, cut.data(), size};
        ASSERT_EQ(awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(ExifItems{1, &item})),
                  AWB_OK);
        // The record counts once it reaches the end of the pointer to the blocks. A cut inside the
        // pointer would give a partial address, so the live scene must be used; the members behind
        // the pointer may be absent.
        const bool whole = size >= offsetof(ExifStatistics, blocks) + sizeof recorded.blocks;
        EXPECT_THAT(shoot(grey(kD65)), NeutralWithin(1, grey(whole ? kTungsten : kD65))) << size << " bytes";
    }
}

TEST_F(Gen2Feature, NonNeutralParentBlocksLeaveNothingToWeigh)
{
    group.statpx.pb_mode = AWB2_PB_MODE_NON_NEUTRAL;
    start();
    // The tungsten frame is wholly neutral, so this mode leaves no blocks to use. The gain is the
    // daylight one instead of tungsten's, and the available ratio is 0.
    EXPECT_THAT(shoot(grey(kTungsten)), GainNear(gain_of(kD65), 0.3));
    EXPECT_EQ(property(AWB2_PROP_STAT_AVAILABLE_RATIO), 0);
}

TEST_F(Gen2Feature, AModuleThatDiffersFromTheGoldenOneIsBalancedAsWell)
{
    // It sees a tenth less red and a tenth more blue, in daylight and, by half as much, in the other lights.
    const awb_gain_t golden{1000, 512, 1000};
    // Each pair is this module's gain and the golden one's. 1100 against 1000 asks for 1.1 times
    // the red gain, 900 for 0.9 times the blue; the other two pairs ask for 1.05 and 0.95.
    const awb_otp_gain_info_t otp{3, {1100, 512, 900}, golden, {1050, 512, 950}, golden, {1050, 512, 950}, golden};
    // A radius of 2000 around the origin is wide enough to take in all three lights, so the
    // detector's property tells where each one lands.
    group.objectdetector.detectors[1] = sim::detector_around(group, {0, 0}, 2000);
    group.integrator.predictors[1].conf = sim::confidence_from(0, AWB2_PROP_OD_CONF + 1);
    // The calibration has to reach the camera before its init, hence the hook instead of a call
    // after the start.
    start({.before_init = [&](sim::Camera& unit) { unit.set(AWB_ALGO_CTRL_SET_OTP_GAIN, otp); }});
    for (const auto& [light, offset] : {std::pair{kD65, 0.1}, {kTriBand, 0.05}, {kTungsten, 0.05}}) {
        // Dividing by the module's gain ratios gives what it sees. Under tri-band light red is 1 /
        // 1.05 of the golden value, and the factor 1.1 below turns that into about 1.048.
        const sim::Color seen{grey(light).r / (1 + offset), grey(light).g, grey(light).b / (1 - offset)};
        // The ISP gathers its statistics behind the pregain of the high temperature.
        EXPECT_THAT(shoot({seen.r * 1.1, seen.g, seen.b * 0.9}), NeutralWithin(1, seen)) << sim::info(light).name;
        EXPECT_NEAR(property(AWB2_PROP_OD_XR + 1), point_of(light).x, 3) << "it lies where the golden module's does";
    }
}

TEST_F(Gen2Feature, ACustomMultiWbRunKeepsTheTarget)
{
    start();
    shoot(grey(kTungsten));
    // The daylight frame is shown and its statistics are posted without a shot, so the custom run
    // is what processes them. Output and recorded estimate must still hold the tungsten target.
    camera->show(sim::Scene(grey(kD65)));
    camera->post_statistics();
    const awb_custom_multi_wb_config_t run{.input = &camera->input, .output = &camera->output};
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG, run), AWB_OK);
    EXPECT_THAT(camera->output.pv_awb_gain, NeutralWithin(1, grey(kTungsten)));
    EXPECT_THAT(debug_info().header.estimate_gain, NeutralWithin(1, grey(kTungsten)));
}

} // namespace
} // namespace awb::test
