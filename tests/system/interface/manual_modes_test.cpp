// The common core as a host sees it: presets, calibration, pacing and smoothing.
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;

const awb_gain_t kTungsten = sim::kSampleSensor.gain(Light::kTungsten);
const awb_gain_t kShade = sim::kSampleSensor.gain(Light::kShade);

void spread_over(sim::Camera& camera, uint32_t frames)
{
    // Both fields are needed: the switch, and the number of frames over which one estimate is
    // spread.
    camera.input.dynamic_cycle_enable = 1;
    camera.input.dynamic_cycle = frames;
}

class CommonCore : public OnEachGeneration {
protected:
    static sim::Setup in_mode(uint32_t awb_mode) { return {.generation = GetParam(), .awb_mode = awb_mode}; }
};

using ManualModes = CommonCore;
using Pacing = CommonCore;
using Smoothing = CommonCore;
// The three names are aliases of one fixture, but gtest registers tests under the name as written,
// so each needs an instantiation of its own.
INSTANTIATE_TEST_SUITE_P(, ManualModes, OnEachGeneration::values(), OnEachGeneration::name);
INSTANTIATE_TEST_SUITE_P(, Pacing, OnEachGeneration::values(), OnEachGeneration::name);
INSTANTIATE_TEST_SUITE_P(, Smoothing, OnEachGeneration::values(), OnEachGeneration::name);

TEST_P(ManualModes, ScaleThePresetByTheModulesCalibration)
{
    sim::Setup setup = in_mode(preset_of(Light::kTungsten));
    // The calibration has to reach the instance before it is initialised, hence the hook.
    setup.before_init = [](sim::Camera& camera) {
        camera.set(
            AWB_ALGO_CTRL_SET_OTP_GAIN,
            awb_otp_gain_info_t{.CalibLightNum = 1, .high_unit = {1050, 512, 760}, .high_golden = {1000, 512, 800}});
    };
    sim::Camera camera(setup);

    // The ratio of unit to golden in steps of 1/512: 512 * 1050 / 1000 = 537.6 gives 538, and 512
    // * 760 / 800 = 486.4 gives 486.
    EXPECT_THAT(camera.get<awb_post_gain_t>(AWB_ALGO_CTRL_GET_POST_GAIN).high, GainNear({538, 512, 486}));
    const awb_gain_t scaled{kTungsten.r * 105 / 100, 512, kTungsten.b * 95 / 100};
    const awb_gain_t unscaled{kTungsten.r * 100 / 105, 512, kTungsten.b * 100 / 95};
    // The second generation takes a preset as this module's own gain, the first as the golden module's.
    const bool first = GetParam() == sim::Generation::kFirst;
    // In both generations the preview gain is the raw one times the calibration, 1.05 for red and
    // 0.95 for blue. They differ in which of the two equals the preset.
    EXPECT_THAT(camera.shoot(green_wall()).pv_awb_gain, GainNear(first ? scaled : kTungsten, 0.5));
    EXPECT_THAT(camera.output.pv_raw_pregain2, GainNear(first ? kTungsten : unscaled, 0.5));
}

TEST_P(ManualModes, FollowTheColourTemperature)
{
    sim::Camera camera(in_mode(AWB_MODE_MWB));
    camera.show(green_wall());
    // The outermost values, so that the first temperature passes both comparisons.
    awb_gain_t warmer{0, 0, UINT32_MAX};
    for (const uint32_t cct : {2856, 3400, 4000, 5000, 6500, 9000}) {
        awb_mwb_result_t chosen{};
        // The query also makes the choice: the next frame must use the gain it returned.
        ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, cct, chosen), AWB_OK);
        const awb_gain_t gain = camera.shoot().pv_awb_gain;
        EXPECT_THAT(gain, GainNear(chosen.gain, 0.5)) << cct;
        // The temperatures rise, so red must strictly grow and blue strictly shrink. A repeated
        // gain would mean that two temperatures fell together.
        EXPECT_GT(gain.r, warmer.r) << cct;
        EXPECT_LT(gain.b, warmer.b) << cct;
        warmer = gain;
    }
}

TEST_P(ManualModes, MixThePureFlashGainIntoThePreviewOne)
{
    sim::Camera camera(in_mode(AWB_MODE_AUTO));
    // 95 lies half-way between entries 9 and 10 of the preference table below, which makes the red
    // preference (512 + 612) / 2 = 562. The frame has to run first to bring the light value in.
    camera.input.light_value = 95;
    camera.shoot(green_wall());

    awb_fwb_cal_input_t flash{
        .pure_flash_weight = 25, .preview_flash_gain = {600, 512, 1000}, .pure_flash_gain = {1024, 512, 800}};
    flash.preference[9] = {512, 512, 512};
    flash.preference[10] = {612, 512, 512};
    awb_gain_t mixed{};
    ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_CAL_FWB_GAIN, flash, mixed), AWB_OK);
    // The pure flash weighs 25 percent, the preview 75. Pure red is 1024 * 562 / 512 = 1124, so
    // red is (1800 + 1124) / 4 = 731 and blue (3000 + 800) / 4 = 950.
    EXPECT_THAT(mixed, testing::FieldsAre((3 * 600 + 2 * 562) / 4, 512, (3 * 1000 + 800) / 4));
}

TEST_P(ManualModes, HandBackTheFlashWeightsCentredInTheGrid)
{
    sim::Camera camera(in_mode(AWB_MODE_MWB));
    const uint16_t weights[] = {1, 2, 3, 4};
    const awb_flash_mwb_info_t flash{
        .flash_gain = kShade, .has_table = 1, .table_width = 2, .table_height = 2, .table = weights};
    awb_box_t area{};
    ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA, flash, area), AWB_OK);

    // Filled with 9 so that the blocks outside the table must be written as zeros and not merely
    // left alone.
    std::vector<uint16_t> grid(32 * 24, 9);
    awb_flash_weight_req_t request{grid.data(), 32, 24};
    camera.get(AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL, request);
    std::vector<uint16_t> expected(32 * 24);
    // The table of 2 x 2 starts at row (24 - 2) / 2 = 11 and column (32 - 2) / 2 = 15, so its
    // weights land at 367, 368, 399 and 400.
    for (int i = 0; i < 4; ++i)
        expected[(11 + i / 2) * 32 + 15 + i % 2] = weights[i];
    EXPECT_EQ(grid, expected);

    camera.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
    EXPECT_NE(camera.control(AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL, nullptr, 0, &request, sizeof request), AWB_OK);
}

TEST_P(Pacing, CompletesAnEstimateOnceInEachCycle)
{
    sim::Camera camera(in_mode(AWB_MODE_AUTO));
    camera.show(grey_card(Light::kD50));
    spread_over(camera, 3);
    std::vector<uint32_t> states;
    for (int frame = 0; frame < 4; ++frame) {
        camera.film();
        states.push_back(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_AWB_STATE));
    }
    // A change of the cycle runs a whole estimate at once.
    EXPECT_THAT(states, testing::ElementsAre(4, 3, 3, 4));
}

TEST_P(Pacing, ArrivesAtAPresetChosenAtAnyStage)
{
    for (int stage = 0; stage < 4; ++stage) {
        sim::Camera camera(in_mode(AWB_MODE_AUTO));
        // Keeps the smoothing from hiding the effect of the cycle.
        camera.set(AWB_ALGO_CTRL_SET_SPEED_CTRL, awb_speed_ctrl_t{.enable = 1, .speed = 100});
        spread_over(camera, 4);
        // One to four frames run before the change of mode, so it falls on each position of the
        // four-frame cycle. The four frames after it make up one full cycle.
        camera.film(green_wall(), 1 + stage);
        camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(Light::kTungsten));
        EXPECT_THAT(camera.film(4).pv_awb_gain, GainNear(kTungsten, 0.5)) << stage;
    }
}

TEST_P(Smoothing, CoversTheTunedShareOfTheWayInEachFrame)
{
    sim::Camera camera(in_mode(preset_of(Light::kTungsten)));
    double red = camera.shoot(green_wall()).pv_awb_gain.r;
    camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(Light::kShade));
    for (int frame = 0; frame < 5; ++frame) {
        // Follows the ideal value and not the measured one, so rounding in the output must not add
        // up beyond 4. After five frames 0.75^5, about 24 percent of the way, is left.
        red += (kShade.r - red) * 0.25;
        EXPECT_NEAR(camera.film().pv_awb_gain.r, red, 4);
        EXPECT_EQ(camera.output.awb_info.stable, 0u);
    }
    // After 17 frames in all, less than 1 percent of the way would be left.
    EXPECT_THAT(camera.film(12).pv_awb_gain, GainNear(kShade, 0.5));
    EXPECT_EQ(camera.output.awb_info.stable, 1u);
}

} // namespace
} // namespace awb::test
