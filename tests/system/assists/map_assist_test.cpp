// The colour map assist: a gain from the host's map of the scene's colours.
#include <thread>

#include "api/util/util_if.h"
#include "support/environment.h"
#include "system/assists/assisted_camera.h"

namespace awb::test {
namespace {

// Scene and map disagree on purpose: the camera sees D65 while the map says tungsten, so the gain
// tells which of them was followed.
class MapAssistedCamera : public AssistedCamera {
protected:
    MapAssistedCamera() { sim::tune_map_assist(tuning); }

    void enable(bool on) { post(AWB_ALGO_CTRL_SET_MA_ENABLE, uint32_t{on}); }

    awb_gain_t shoot_with(const sim::ColorMap& map)
    {
        post(AWB_ALGO_CTRL_SET_MA_INFO, map.info());
        return shoot();
    }

    const sim::Scene daylight{grey(kD65)};
    const sim::ColorMap tungsten{grey(kTungsten)};
};

// A map that is posted while the assist is off is accepted without an error but has no influence,
// and the recorded confidence is 0.
TEST_F(MapAssistedCamera, TheGainFollowsTheMapUntilTheHostSwitchesItOff)
{
    for (const sim::Setup& setup : {kFromNvram, sim::Setup{}}) {
        start(daylight, setup);
        const awb_gain_t unassisted = shoot();
        enable(true);
        EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kTungsten), 2));
        EXPECT_EQ(debug().gen1.map_assist.light, AWB_LIGHT_T);
        EXPECT_EQ(debug().gen1.map_assist.moved_percent, 100U);
        EXPECT_EQ(debug().gen1.map_assist.overall_weight, 10000U);

        enable(false);
        EXPECT_THAT(shoot_with(tungsten), GainNear(unassisted));
        EXPECT_EQ(debug().gen1.map_assist.confidence, 0U);
    }
}

// A map posted before the enable is not kept for later, so it has to be posted again. An empty
// record withdraws the map that is in use, and the gain returns to the unassisted one at the next
// frame.
TEST_F(MapAssistedCamera, AMapThatIsNotTakenLeavesTheGainAlone)
{
    for (const char* type : {"1", "2"}) {
        // Set before the camera starts and removed at the end of each pass, so the two types do
        // not mix.
        const ScopedProperty way_of_use("vendor.debug.aiawb.ga.type", type);
        start(daylight, kFromNvram);
        const awb_gain_t unassisted = shoot();
        post(AWB_ALGO_CTRL_SET_MA_INFO, tungsten.info());
        enable(true);
        EXPECT_THAT(shoot(), GainNear(unassisted)) << "posted before the enable, type " << type;

        EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kTungsten), 2)) << "type " << type;
        post(AWB_ALGO_CTRL_SET_MA_INFO, awb_ma_info_t{});
        EXPECT_THAT(shoot(), GainNear(unassisted)) << "without a map, type " << type;
    }
}

// Posts and frames overlap in an arbitrary order. As the same map is posted each time, and one was
// in use before the thread began, the expected gain does not depend on timing.
TEST_F(MapAssistedCamera, MapsMayComeFromAnotherThread)
{
    start(daylight, kFromNvram);
    enable(true);
    shoot_with(tungsten);
    // Leaving the test asks this thread to stop and joins it, which happens before the fixture
    // destroys the camera it posts to.
    std::jthread network([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            post(AWB_ALGO_CTRL_SET_MA_INFO, tungsten.info());
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_THAT(shoot(), GainNear(gain_of(kTungsten), 2));
}

// The assist's grid is a quarter of the statistics grid each way, and 72 / 4 gives the 18 rows.
// The scene needs the same 72 rows as the tuning. The tolerance is wider here, 10 instead of 2.
TEST_F(MapAssistedCamera, WorksOnAGridOf32By18)
{
    tuning.stat_config.win_num_y = 72;
    start(sim::Scene(grey(kD65), sim::kGridWidth, 72), kFromNvram);
    enable(true);
    EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kTungsten), 10));
}

TEST_F(MapAssistedCamera, HandsOutItsConfigurationAndItsView)
{
    tuning.aima.aimanvram.data.config.settings[3] = 224;
    start(daylight, kFromNvram);
    EXPECT_EQ(camera->get<awb_ma_config_t>(AWB_ALGO_CTRL_GET_MA_CONFIG).settings[3], 224U);

    enable(true);
    shoot_with(tungsten);
    // The call fills in a pointer to the assist's own data, hence the size of a pointer and not of
    // the record.
    const awb_ma_debug_t* view = nullptr;
    ASSERT_EQ(awb_algo_dbg_ctrl(0, AWB_ALGO_DBG_CTRL_GET_MA_DBG, nullptr, 0, &view, sizeof view), AWB_OK);
    const awb_xy_t expected = sim::Calibration(sim::kSampleSensor).point(kTungsten);
    EXPECT_NEAR(view->mean_point.x, expected.x, 3);
    // The last block of the grid, which shows that the points are filled to the end.
    EXPECT_NEAR(view->target_points[view->width * view->height - 1].x, expected.x, 5);
}

// Runs through the same switch by way of properties. With the assist off, the predictor has no
// confidence and the scene's D65 remains, even though a map was posted. Switching off works at
// once, without a new map.
TEST_F(MapAssistedCamera, ASecondGenerationPredictorFollowsTheMap)
{
    predict_from(AWB2_PROP_MA_CONF, 1, AWB2_PROP_MA_GAIN_R, AWB2_PROP_MA_GAIN_B);
    start(daylight, kSecondGeneration);
    EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kD65), 2));
    enable(true);
    EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kTungsten), 2));
    EXPECT_THAT(shoot_with(sim::ColorMap(grey(kTriBand))), GainNear(gain_of(kTriBand), 2));
    enable(false);
    EXPECT_THAT(shoot(), GainNear(gain_of(kD65), 2));
}

TEST_F(MapAssistedCamera, RecordedPropertiesTakeThePlaceOfTheMap)
{
    predict_from(AWB2_PROP_MA_CONF, 1, AWB2_PROP_MA_GAIN_R, AWB2_PROP_MA_GAIN_B);
    start(daylight, kSecondGeneration);
    enable(true);
    // Holds nine consecutive properties, indexed from the confidence. That comes first and is 1;
    // those not set below are 0.
    std::array<float, 9> recorded{1};
    recorded[AWB2_PROP_MA_GAIN_R - AWB2_PROP_MA_CONF] = gain_of(kTriBand).r;
    recorded[AWB2_PROP_MA_GAIN_B - AWB2_PROP_MA_CONF] = gain_of(kTriBand).b;
    const ExifItem item{AWBSIM_SET_EXIF_IN_AIMA, &recorded, sizeof recorded};
    ASSERT_EQ(awb_algo_util_sim_ctrl(0, AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO, input_of(ExifItems{1, &item})), AWB_OK);
    // The posted map says tungsten, so a fluorescent gain can only come from the recording.
    EXPECT_THAT(shoot_with(tungsten), GainNear(gain_of(kTriBand), 0.3));
}

} // namespace
} // namespace awb::test
