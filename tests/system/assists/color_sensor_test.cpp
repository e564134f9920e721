// The colour sensor assist: a gain from the readings of a sensor beside the camera.
#include "system/assists/assisted_camera.h"

namespace awb::test {
namespace {

using sim::color_reading;

// The constructor only prepares the tuning. A test can change it further until start(), which
// hands it to a new camera.
class SensorAssistedCamera : public AssistedCamera {
protected:
    SensorAssistedCamera() { sim::tune_color_sensor(tuning); }

    // Posts the reading first, so the frame that is returned has already seen it.
    awb_gain_t shoot_with(const awb_cs_info_t& reading)
    {
        post(AWB_ALGO_CTRL_SET_CS_INFO, reading);
        return shoot();
    }

    const sim::Scene daylight{grey(kD50)};
};

// The scene stays at D50 throughout, so a gain that moves must come from the reading. A reading
// with a colour temperature of 0 gives no assistance and brings back the unassisted gain.
TEST_F(SensorAssistedCamera, TheGainFollowsTheReadingWhileThatIsGood)
{
    for (const sim::Setup& setup : {kFromNvram, sim::Setup{}}) {
        start(daylight, setup);
        const awb_gain_t unassisted = shoot();
        for (const sim::Light light : {kTungsten, kTriBand, kD65})
            EXPECT_THAT(shoot_with(color_reading(sim::info(light).cct)), GainNear(gain_of(light), 2));
        // D65 was the last light of the loop, so its 6500 is what the record holds.
        EXPECT_EQ(debug().gen1.color_sensor.front.cct, 6500);
        EXPECT_THAT(shoot_with(color_reading(0)), GainNear(unassisted));
    }
}

// Daylight and tungsten each cover part of the frame, and a tungsten reading takes the gain all
// the way to tungsten. The recorded 50 fits the tungsten half, which starts at column 64.
TEST_F(SensorAssistedCamera, ALightThatTheSensorDoesNotSeeLosesItsProbability)
{
    awb_cs_basic_tuning_t& sensor = tuning.normal.colorsensor.basic;
    sim::fill(sensor.neutral_gain_ratio, 0);
    sim::fill(sensor.p5_ratio, 100);
    for (const int sharing : {0, 1}) {
        SCOPED_TRACE(sharing ? "lights share the blocks between them" : "each block has one light");
        tuning.normal.statsmooth.enable = sharing;
        start(sim::Scene(grey(kD65)).paint({.x = 64}, grey(kTungsten)), sharing ? sim::Setup{} : kFromNvram);
        EXPECT_THAT(shoot_with(color_reading(2856)), GainNear(gain_of(kTungsten), 2));
        EXPECT_EQ(debug().gen1.color_sensor.front_r_value, 50);
    }
}

// In this mode a reading from the inverse side has no effect until a front one has arrived as
// well. The gain then follows the inverse reading of 2856 and not the front one of 5000.
TEST_F(SensorAssistedCamera, DoubleModeTakesAFrameOfNothingButNeutralBlocks)
{
    awb_colorsensor_Param& sensor = tuning.normal.colorsensor;
    sensor.doublecs = sensor.median_mode = 1;
    sensor.front_ir = sensor.inverse_ir = {10, 20, 30};
    sensor.double_cct_term = {100, {0, 2000}};
    sensor.double_scene_share_term = {100, {0, 100}};
    sensor.double_inverse_share_term.peak = sensor.double_distance_term.peak = 100;
    sensor.double_ir_term.peak = sensor.double_lv_term.peak = 100;
    sim::fill(sensor.p6, 100);
    start(daylight);

    post(AWB_ALGO_CTRL_SET_CS_INFO, color_reading(2856, AWB_CS_INVERSE));
    EXPECT_THAT(shoot(), GainNear(gain_of(kD50), 2));
    EXPECT_EQ(debug().gen1.color_sensor.inverse.cct, 0) << "it waits for a front reading";

    EXPECT_THAT(shoot_with(color_reading(5000)), GainNear(gain_of(kTungsten), 2));
    EXPECT_EQ(debug().gen1.color_sensor.scene_r_value, 100);
    EXPECT_EQ(debug().gen1.color_sensor.double_confidence, 100);
}

// The predictor takes confidence and gain from the inverse direction's properties, so a front
// reading alone is recorded but leaves the gain at D50.
TEST_F(SensorAssistedCamera, TheSecondGenerationPublishesBothDirections)
{
    constexpr int kInverse = AWB2_PROP_CS1;
    predict_from(kInverse + AWB2_PROP_CS_STABLE_CONF, 100, kInverse + AWB2_PROP_CS_GAIN_R,
                 kInverse + AWB2_PROP_CS_GAIN_B);
    start(daylight, kSecondGeneration);
    const auto reported = [&](int direction) {
        return debug_field<awb2_dbg_color_sensor_t>(kDbgColorSensor + direction);
    };

    EXPECT_THAT(shoot_with(color_reading(6500)), GainNear(gain_of(kD50), 2));
    // No record is written for a direction that has had no reading yet.
    EXPECT_FALSE(reported(AWB_CS_INVERSE));

    EXPECT_THAT(shoot_with(color_reading(2856, AWB_CS_INVERSE)), GainNear(gain_of(kTungsten), 2));
    // The front reading outlasts the inverse one that was posted after it.
    EXPECT_EQ(reported(AWB_CS_FRONT).value().cct, 6500);
    EXPECT_EQ(reported(AWB_CS_INVERSE).value().cct, 2856);
}

} // namespace
} // namespace awb::test
