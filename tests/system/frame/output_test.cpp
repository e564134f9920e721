// What a frame writes into the host's output record.
#include <cstring>

#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using enum sim::Light;
using sim::kSampleSensor;

constexpr awb_gain_t kUnwritten{};

awb_result_t run_multi_wb(sim::Camera& camera, bool skip)
{
    return camera.set(
        AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG,
        awb_custom_multi_wb_config_t{.input = &camera.input, .output = &camera.output, .skip_algo = skip});
}

using Output = OnEachGeneration;
INSTANTIATE_TEST_SUITE_P(, Output, Output::values(), Output::name);

TEST_P(Output, HasOnlyTheGainsOfTheFramesKind)
{
    struct Case {
        uint32_t stat_kind;
        uint32_t strobe_fired;
        awb_gain_t awb_output_t::*written;
    };
    const Case cases[] = {
        {AWB_STAT_KIND_PREVIEW, 0, &awb_output_t::pv_awb_gain},
        {AWB_STAT_KIND_PREVIEW, 1, &awb_output_t::pv_strobe_awb_gain},
        {AWB_STAT_KIND_CAPTURE, 0, &awb_output_t::cp_awb_gain},
        {AWB_STAT_KIND_CAPTURE, 1, &awb_output_t::cp_awb_gain},
    };
    sim::Camera camera({.generation = GetParam()});
    camera.show(grey_card(kTungsten));
    for (const Case& c : cases) {
        camera.output = {};
        camera.input.stat_kind = c.stat_kind;
        camera.input.strobe_fired = c.strobe_fired;
        const awb_output_t& out = camera.shoot();
        for (const auto gain :
             {&awb_output_t::pv_awb_gain, &awb_output_t::pv_strobe_awb_gain, &awb_output_t::cp_awb_gain})
            EXPECT_THAT(out.*gain,
                        gain == c.written ? GainNear(kSampleSensor.gain(kTungsten), 1) : GainNear(kUnwritten))
                << "kind " << c.stat_kind << ", strobe " << c.strobe_fired;
        EXPECT_THAT(out.awb_info.awb_gain, GainNear(out.*c.written));
    }
}

TEST_P(Output, NamesTheRequestThatItsEstimateCameFrom)
{
    sim::Camera camera({.generation = GetParam()});
    camera.input.dynamic_cycle_enable = 1;
    camera.input.dynamic_cycle = 4;
    camera.show(grey_card(kTungsten));

    // The first frame changes the cycle, and so runs a whole estimate. The next one takes frames 2 to 5.
    EXPECT_EQ(camera.film(4).stt_num_awb, 1);
    EXPECT_EQ(camera.output.req_num_awb_main, 1);
    EXPECT_EQ(camera.film().stt_num_awb, 2);
    EXPECT_EQ(camera.output.req_num_awb_main, 5);
}

TEST_P(Output, LeavesTheBytesThatAreTheHosts)
{
    sim::Camera camera({.generation = GetParam()});
    std::memset(&camera.output, 0x5A, sizeof camera.output);
    const awb_output_t& out = camera.shoot(grey_card(kTungsten));
    EXPECT_THAT(out.awb_info.reserved1, testing::Each(0x5A));
    EXPECT_THAT(out.awb_sync_input_dx2.reserved, testing::Each(0x5A));
    EXPECT_EQ(out.awb_info.panel_xy_distance, 0);
    EXPECT_EQ(out.awb_info.panel_sat_ratio, 100);
    EXPECT_THAT(out.awb_sync_input_dx2.target_gain, GainNear(kSampleSensor.gain(kTungsten), 1));
}

TEST_P(Output, OfAMonochromeSensorIsUnity)
{
    sim::Camera camera({.generation = GetParam(),
                        .before_init = [](sim::Camera& created) { created.set(AWB_ALGO_CTRL_SET_MONO, uint32_t{1}); }});
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(kUnityGain));
    EXPECT_THAT(camera.shoot(grey_card(kTungsten)).pv_awb_gain, GainNear(kUnityGain));
    EXPECT_THAT(camera.output.awb_info.awb_gain, GainNear(kUnityGain));
}

TEST_P(Output, TakesADevelopersGainAsSoonAsItIsSetButNotWithTheStrobe)
{
    const ScopedProperty watch("vendor.debug.awb.perframe.prop_check", "1");
    sim::Camera camera({.generation = GetParam()});
    camera.show(grey_card(kTungsten));
    const awb_gain_t estimated = camera.shoot().pv_awb_gain;

    const ScopedProperty preview_and_capture("vendor.debug.awb.option", "6");
    const ScopedProperty red("vendor.debug.awb.gainR", "600");
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear({600, 512, 512}));
    camera.input.stat_kind = AWB_STAT_KIND_CAPTURE;
    EXPECT_THAT(camera.shoot().cp_awb_gain, GainNear({600, 512, 512}));
    camera.input.strobe_fired = 1;
    EXPECT_THAT(camera.shoot().cp_awb_gain, GainNear(estimated));
}

TEST_P(Output, StaysTheHostsFromTheFirstCustomMultiWbRunOn)
{
    sim::Camera camera({.generation = GetParam()});
    camera.show(grey_card(kTungsten));

    // A request that is refused must not start one.
    for (const awb_custom_multi_wb_config_t& config :
         {awb_custom_multi_wb_config_t{.input = &camera.input}, awb_custom_multi_wb_config_t{.output = &camera.output}})
        EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG, config), E_LIBAWB_INVALID_PARAM);
    EXPECT_THAT(camera.shoot().pv_awb_gain, GainNear(kSampleSensor.gain(kTungsten), 1));

    constexpr awb_gain_t kHosts{700, 512, 900};
    camera.output.pv_awb_gain = kHosts;
    EXPECT_EQ(run_multi_wb(camera, false), AWB_OK);
    EXPECT_THAT(camera.shoot(grey_card(kD65)).pv_awb_gain, GainNear(kHosts));
}

TEST(FirstGenerationOutput, ACustomRunThatSkipsTheEstimateStillTakesTheLightValue)
{
    sim::Camera camera(from_nvram());
    camera.input.light_value = 33;
    ASSERT_EQ(run_multi_wb(camera, true), AWB_OK);
    EXPECT_EQ(camera.get<int32_t>(AWB_ALGO_CTRL_GET_SCENE_LV), 33);
}

TEST(FirstGenerationOutput, AFlickeringPanelPullsTheGainTowardTheWholeFrame)
{
    sim::Tuning tuning = sim::sample_tuning();
    tuning.normal.paneldamping = {.enable = 1,
                                  .neutral_share = {50, 10},
                                  .max_light_value = 100,
                                  .trigger_swing = 50,
                                  .sustain_swing = 50,
                                  .strength = {100, 100},
                                  .sat_ratio = {60, 60},
                                  .sat_range = {0, 100}};
    sim::Camera camera(tuning, from_nvram());

    // Neither picture has a neutral block. The bright one needs more red gain.
    const sim::Color dim{250, 1000, 250};
    const sim::Color bright{400, 2000, 500};
    const awb_gain_t undamped = camera.shoot(sim::Scene(dim)).pv_awb_gain;
    EXPECT_THAT(camera.shoot(sim::Scene(bright)).pv_awb_gain, GainNear(undamped));
    EXPECT_EQ(camera.output.awb_info.panel_sat_ratio, 100);

    EXPECT_THAT(camera.shoot(sim::Scene(dim)).pv_awb_gain, NeutralWithin(1, dim));
    EXPECT_EQ(camera.output.awb_info.panel_sat_ratio, 60);

    for (int frame = 0; frame < 100; ++frame)
        camera.shoot();
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(undamped));
    EXPECT_EQ(camera.output.awb_info.panel_sat_ratio, 100);

    camera.shoot(sim::Scene(bright));
    ASSERT_EQ(camera.shoot(sim::Scene(dim)).awb_info.panel_sat_ratio, 60);
    camera.set(AWB_ALGO_CTRL_SET_MODE, preset_of(kTungsten));
    EXPECT_EQ(camera.shoot().awb_info.panel_sat_ratio, 100) << "a preset ends the damping";
}

TEST(FirstGenerationOutput, ThePanelDampingLogsWhenTheLowByteOfTheLevelIsOne)
{
    for (const auto& [level, logs] : {std::pair{1, true}, {257, true}, {2, false}, {256, false}}) {
        SCOPED_TRACE(level);
        sim::Camera camera({.hooks = kCapturingHooks});
        camera.input.log_level = level;
        const LogCapture log;
        camera.shoot(grey_card(kD65));
        EXPECT_EQ(log.text().find("[pdamp]") != std::string::npos, logs);
    }
}

} // namespace
} // namespace awb::test
