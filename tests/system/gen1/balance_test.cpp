// The first generation on its sample tuning: greys come out grey, and scenes without any get a sensible guess.
#include "support/log_capture.h"
#include "system/gen1/estimate_fixture.h"

namespace awb::test {
namespace {

using Balance = EstimateTest;

// Runs the tests on either sensor with the tuning made for it. The sensor member is initialised
// before the constructor's body runs, so the body may already use it to choose the tuning, and the
// tests only have to build their scenes from the same sensor.
class BalanceBySensor : public EstimateTest, public testing::WithParamInterface<const sim::Sensor*> {
protected:
    BalanceBySensor() { tuning = sim::sample_tuning(sensor); }

    const sim::Sensor& sensor = *GetParam();
};

INSTANTIATE_TEST_SUITE_P(, BalanceBySensor, testing::Values(&sim::kSampleSensor, &sim::kSecondSensor));

TEST_P(BalanceBySensor, EveryGreyIsNeutralAtAnyLevel)
{
    for (const sim::LightInfo& light : sim::kLights) {
        // The two levels are a factor of 30 apart, so the gain may depend on the ratio of the
        // channels only.
        for (const double level : {100.0, 3000.0}) {
            const sim::Color color = sensor.grey(light.light, level);
            EXPECT_THAT(gain(sim::Scene(color)), NeutralWithin(2, color)) << light.name << " at " << level;
        }
    }
}

TEST_P(BalanceBySensor, EveryGreyIsPutDownToItsLight)
{
    for (const sim::LightInfo& light : sim::kLights) {
        SCOPED_TRACE(light.name);
        const awb_output_t output = shoot(sim::Scene(sensor.grey(light.light)));
        EXPECT_THAT(output.pv_awb_gain, NeutralWithin(2, sensor.grey(light.light)));
        // The whole frame is one colour, so its light gets 100 percent and all 32 * 24 = 768
        // parent blocks. A few blocks lost to a neighbouring area would show in the count.
        EXPECT_EQ(output.awb_info.light_prob.p[light.code], 100);
        EXPECT_EQ(output.awb_info.light_stat.pb_count[light.code], 32 * 24);
        // These two lie off the locus, and nothing is reported beyond its last anchor.
        if (light.light != kCoolWhite && light.light != kDaylightFluorescent) {
            // A light above 6500 K is expected to be reported as 6500. The tolerance is 2 percent,
            // which is 130 K at that end.
            const int cct = std::min(light.cct, 6500);
            EXPECT_NEAR(output.awb_info.cct, cct, 0.02 * cct);
        }
    }
}

TEST_P(BalanceBySensor, GreysBetweenTheLightsAreNeutral)
{
    // Starts at 1 because each step pairs a light with the one before it in the table. The mixed
    // colours belong to neither light, which is why 4 is allowed here and 2 for the pure greys.
    for (size_t i = 1; i < sim::kLights.size(); ++i) {
        for (const double share : {0.25, 0.5, 0.75}) {
            const sim::Color color =
                mix(sensor.grey(sim::kLights[i - 1].light), sensor.grey(sim::kLights[i].light), share);
            EXPECT_THAT(gain(sim::Scene(color)), NeutralWithin(4, color))
                << share << " toward " << sim::kLights[i].name;
        }
    }
}

TEST_F(Balance, EveryIspAndBothWaysOfHandingOverGiveOneGain)
{
    // Whole levels, which the narrowest format carries without loss.
    const sim::Scene scene = sim::Scene({784, 1008, 400}).paint({.y = 72}, {864, 2000, 1568});
    const awb_gain_t expected = gain(scene);
    // The grid has 96 rows of blocks, so painting from row 72 down covers a quarter of it, and D65
    // gets a share of 0.25. This checks the reference itself before the ISPs are held against it.
    EXPECT_THAT(expected, GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.25), 2));
    for (const sim::Isp isp : sim::kIsps) {
        setup.isp = isp;
        EXPECT_THAT(gain(scene), GainNear(expected)) << "by pointer, ISP " << static_cast<int>(isp);

        sim::Camera camera(tuning, setup);
        camera.show(scene);
        // The second way: the statistics are posted ahead, and run_frame gets none of its own.
        camera.post_statistics();
        camera.run_frame();
        EXPECT_THAT(camera.output.pv_awb_gain, GainNear(expected)) << "posted, ISP " << static_cast<int>(isp);
    }
}

TEST_F(Balance, AOneShotFramePrefersItsOwnStatisticsAndUsesThePostedOnesUp)
{
    sim::Camera camera(tuning, setup);
    camera.show(sim::Scene(grey(kTungsten)));
    camera.post_statistics();
    EXPECT_THAT(camera.shoot(sim::Scene(grey(kD65))).pv_awb_gain, NeutralWithin(2, grey(kD65)));

    // Tungsten was posted and never used for a result. Were it still waiting, this frame would
    // take it and turn warm, so D65 shows that the shot before also discarded it.
    camera.run_frame();
    EXPECT_THAT(camera.output.pv_awb_gain, NeutralWithin(2, grey(kD65))) << "without statistics the last ones stay";
}

TEST_F(Balance, TwoLightsAreMixedByTheirShares)
{
    const awb_output_t output = shoot(halves(grey(kTungsten), grey(kD65)));
    EXPECT_EQ(output.awb_info.light_prob.p[AWB_LIGHT_T], 50);
    EXPECT_EQ(output.awb_info.light_prob.p[AWB_LIGHT_D], 50);
    EXPECT_THAT(output.pv_awb_gain, GainNear(mixed(gain_of(kTungsten), gain_of(kD65), 0.5), 1));
}

TEST_F(Balance, TheLogTellsHowTheLightsWereMixed)
{
    const LogCapture log;
    setup.hooks = kCapturingHooks;
    sim::Camera camera(tuning, setup);
    camera.input.log_level = 1;
    camera.shoot(sim::Scene(grey(kD65)).paint({.y = 72}, grey(kTungsten)));
    // The lines are looked for one by one, in no set order. A leading line break ties a text to
    // the start of its line, and the one inside the first text requires P1 to follow P0 directly.
    // The bottom quarter is tungsten, hence 25 against 75.
    for (const char* line :
         {"\nP0  STB   0  H  25  WF   0  F   0  CWF   0  D  75  S   0  DF   0\nP1  STB 100",
          "\nP   STB   0  H  25  WF   0  F   0  CWF   0  D  75  S   0  DF   0\n",
          "[0] Light(1), P(25), P3(100),Pfinal(025), AwbGain (",
          "[0] Light(5), P(75), P3(100),Pfinal(075), AwbGainNoPref (", "[0] Reliable  PB 768  Thr 77  Target "})
        EXPECT_THAT(log.text(), testing::HasSubstr(line));
}

TEST_F(Balance, FoliageAndSkinDoNotSwayAGrey)
{
    for (const sim::Surface& surface : {sim::kFoliage, sim::kLightSkin}) {
        const awb_output_t output = shoot(sim::Scene(surface.under_d65).paint({.width = 28, .height = 88}, grey(kD65)));
        // 28 by 88 blocks are 7 by 22 parent blocks of 4 by 4, so 154 are grey. That is above the
        // 77 needed for a reliable frame, and the surface around them must not add any.
        EXPECT_EQ(output.awb_info.neutral_pb_total, 7u * 22);
        EXPECT_THAT(output.pv_awb_gain, NeutralWithin(2, grey(kD65)));
    }
}

TEST_F(Balance, WithoutGreysTheLightValueDecidesUntilThereIsAHistory)
{
    // Foliage holds no greys, so the guess is all there is: D50 at light value 30 and D65 at 120.
    const sim::Scene lawn(sim::kFoliage.under_d65);
    EXPECT_THAT(gain(lawn, 30), GainNear(gain_of(kD50), 1));
    EXPECT_THAT(gain(lawn, 120), GainNear(gain_of(kD65), 1));

    const struct {
        sim::Light light;
        int frames;
        uint32_t strobe;
        bool remembered;
    } cases[] = {
        {kTungsten, 4, 0, true}, {kTungsten, 3, 0, false}, {kTungsten, 4, 1, false}, {kCoolWhite, 4, 0, false}};
    for (const auto& c : cases) {
        sim::Camera camera(tuning, setup);
        // At 30 the guess is D50, which is neither of the two lights shown, so a remembered light
        // cannot be mistaken for the guess. Four frames of tungsten are remembered, but not three,
        // nor four under strobe, nor four of cool white.
        camera.input.light_value = 30;
        camera.input.strobe_fired = c.strobe;
        camera.show(sim::Scene(grey(c.light)));
        for (int frame = 0; frame < c.frames; ++frame)
            camera.shoot();
        // The strobe may count only for the frames that build the history. The lawn itself is
        // always shot without it.
        camera.input.strobe_fired = 0;
        EXPECT_THAT(camera.shoot(lawn).pv_awb_gain, GainNear(gain_of(c.remembered ? c.light : kD50), 1))
            << c.frames << " frames of " << sim::info(c.light).name << ", strobe " << c.strobe;
    }
}

TEST_F(Balance, FewGreysCountInProportion)
{
    // Half of the 77 parent blocks that make a reliable frame.
    const sim::Scene scene = sim::Scene(sim::kFoliage.under_d65).paint({.width = 52, .height = 12}, grey(kTungsten));
    // 52 by 12 blocks are 13 by 3 = 39 parent blocks. Tungsten therefore gets 39 / 77, about 0.51,
    // and the rest goes to the D65 that light value 120 suggests.
    const awb_output_t output = shoot(scene, 120);
    EXPECT_EQ(output.awb_sync_input_dx2.state, 1u);
    EXPECT_THAT(output.pv_awb_gain, GainNear(blended(gain_of(kD65), gain_of(kTungsten), 39.0 / 77), 1));
}

TEST_F(Balance, AHistoryThatTheFewGreysContradictIsDropped)
{
    const sim::Scene scene = sim::Scene(sim::kFoliage.under_d65).paint({.width = 52, .height = 12}, grey(kD65));
    for (const int slope : {0, 256}) {
        normal.nonneutral.slope = slope;
        sim::Camera camera(tuning, setup);
        camera.input.light_value = 120;
        camera.show(sim::Scene(grey(kTungsten)));
        for (int frame = 0; frame < 4; ++frame)
            camera.shoot();
        // With slope 0 the remembered tungsten survives and is blended with the D65 greys. With
        // 256 it is dropped, the light value gives D65 as well, and the blend is plain D65.
        const awb_gain_t fallback = gain_of(slope == 0 ? kTungsten : kD65);
        EXPECT_THAT(camera.shoot(scene).pv_awb_gain, GainNear(blended(fallback, gain_of(kD65), 39.0 / 77), 1));
    }
}

} // namespace
} // namespace awb::test
