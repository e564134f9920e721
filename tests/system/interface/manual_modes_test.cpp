// The common core as a host sees it: presets, calibration, pacing and smoothing.
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;

const awb_gain_t kTungsten = sim::kSampleSensor.gain(Light::kTungsten);
const awb_gain_t kShade = sim::kSampleSensor.gain(Light::kShade);

void spread_over(sim::Camera& camera, uint32_t frames)
{
    camera.input.dynamic_cycle_enable = 1;
    camera.input.dynamic_cycle = frames;
}

TEST(ManualModes, ScaleThePresetByTheModulesCalibration)
{
    sim::Setup setup{.awb_mode = preset_of(Light::kTungsten)};
    setup.before_init = [](sim::Camera& camera) {
        camera.set(
            AWB_ALGO_CTRL_SET_OTP_GAIN,
            awb_otp_gain_info_t{.CalibLightNum = 1, .high_unit = {1050, 512, 760}, .high_golden = {1000, 512, 800}});
    };
    sim::Camera camera(setup);

    EXPECT_THAT(camera.get<awb_post_gain_t>(AWB_ALGO_CTRL_GET_POST_GAIN).high, GainNear({538, 512, 486}));
    const awb_gain_t scaled{kTungsten.r * 105 / 100, 512, kTungsten.b * 95 / 100};
    EXPECT_THAT(camera.shoot(green_wall()).pv_awb_gain, GainNear(scaled, 0.5));
    EXPECT_THAT(camera.output.pv_raw_pregain2, GainNear(kTungsten, 0.5));
}

TEST(ManualModes, FollowTheColourTemperature)
{
    sim::Camera camera(from_nvram(AWB_MODE_MWB));
    camera.show(green_wall());
    awb_gain_t warmer{0, 0, UINT32_MAX};
    for (const uint32_t cct : {2856, 3400, 4000, 5000, 6500, 9000}) {
        awb_mwb_result_t chosen{};
        ASSERT_EQ(camera.exchange(AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, cct, chosen), AWB_OK);
        const awb_gain_t gain = camera.shoot().pv_awb_gain;
        EXPECT_THAT(gain, GainNear(chosen.gain, 0.5)) << cct;
        EXPECT_GT(gain.r, warmer.r) << cct;
        EXPECT_LT(gain.b, warmer.b) << cct;
        warmer = gain;
    }
}

TEST(Pacing, CompletesAnEstimateOnceInEachCycle)
{
    sim::Camera camera(from_nvram());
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

TEST(Pacing, ArrivesAtAPresetChosenAtAnyStage)
{
    for (int stage = 0; stage < 4; ++stage) {
        sim::Camera camera(from_nvram());
        camera.set(AWB_ALGO_CTRL_SET_SPEED_CTRL, awb_speed_ctrl_t{.enable = 1, .speed = 100});
        spread_over(camera, 4);
        camera.film(green_wall(), 1 + stage);
        camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(Light::kTungsten));
        EXPECT_THAT(camera.film(4).pv_awb_gain, GainNear(kTungsten, 0.5)) << stage;
    }
}

TEST(Smoothing, CoversTheTunedShareOfTheWayInEachFrame)
{
    sim::Camera camera(from_nvram(preset_of(Light::kTungsten)));
    double red = camera.shoot(green_wall()).pv_awb_gain.r;
    camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(Light::kShade));
    for (int frame = 0; frame < 5; ++frame) {
        red += (kShade.r - red) * 0.25;
        EXPECT_NEAR(camera.film().pv_awb_gain.r, red, 4);
        EXPECT_EQ(camera.output.awb_info.stable, 0u);
    }
    EXPECT_THAT(camera.film(12).pv_awb_gain, GainNear(kShade, 0.5));
    EXPECT_EQ(camera.output.awb_info.stable, 1u);
}

} // namespace
} // namespace awb::test
