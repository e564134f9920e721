// What the cameras apply when the preview changes between them, and when another camera than the host's leads.
#include <cmath>

#include "support/environment.h"
#include "support/mixed_gain.h"
#include "sync/state.h"
#include "system/sync/synced_pair.h"

namespace awb::test {
namespace {

using enum sim::Light;

// Follows the gains of both cameras frame by frame after switch_to() or under tunings that give
// the lead to another camera. Most expectations are a mix of two gains, where the share says how
// far the camera has moved from the first towards the second. Both cameras have the same sensor
// here, so their gains can be compared directly. A blend may build on the gain of the frame
// before, so the number and order of shots matter.
class CameraSwitch : public SyncedPair {
protected:
    // The sync's global state outlives the cameras of a test, so it is cleared here lest the next
    // test start from it.
    ~CameraSwitch() override { sync_globals() = {}; }
};

TEST_F(CameraSwitch, ReturnsToTheOwnGainOverTimeAndThenRunsFree)
{
    sim::CameraPair& pair = start();
    pair.shoot(under(kTungsten), under(kD65));
    const awb_gain_t own = own_gain(1);
    awb_gain_t last = pair.gain(1);
    ASSERT_THAT(last, GainNear(own_gain(0), 1));

    // Blue starts 99% off and loses a fifth of that in each frame: the 19th is the first to round below 2%.
    pair.switch_to(1);
    for (int frame = 1; frame <= 19; ++frame) {
        pair.shoot();
        // Each step starts from the rounded gain of the last frame: from 1000 towards 500 it goes
        // to 900, then to 820. An ASSERT stops at the first wrong step, as later ones build on it.
        ASSERT_EQ(pair.gain(1), mixed(last, own, 0.2)) << frame;
        last = pair.gain(1);
    }
    EXPECT_NE(last, own);
    pair.shoot();
    EXPECT_EQ(pair.gain(1), own);
    // Once the blend is over, a new light is taken at once and does not start another one.
    pair.shoot(under(kTungsten), under(kTriBand));
    EXPECT_EQ(pair.gain(1), own_gain(1));
}

TEST_F(CameraSwitch, TheFormerMasterFollowsWhatTheNewOneShows)
{
    sim::CameraPair& pair = start();
    pair.shared_in.feature_type = pair.shared_in.standby_mode = 1;
    pair.shoot(under(kTungsten), under(kD65));
    pair.switch_to(1);
    pair.shoot();
    EXPECT_THAT(pair.gain(1), GainNear(mixed(own_gain(0), own_gain(1), 0.2), 1));
    // The former master takes the blended gain that camera 1 applies, not the one camera 1 would
    // choose for itself.
    EXPECT_THAT(pair.gain(0), GainNear(pair.gain(1), 1));
}

TEST_F(CameraSwitch, BlendsByDistanceAndRunsFreeForGoodOutsideTheRadius)
{
    constexpr int kRadius = 250;
    tunings[1].sync.standbysync = {.SyncOpt = AWBSYNC_OPTION_GEOMETRIC, .i4radius = kRadius};
    sim::CameraPair& pair = start();
    pair.shoot(under(kTungsten), under(kD65));
    const awb_gain_t synced = pair.gain(1);

    pair.switch_to(1);
    pair.shoot();
    // The light has not moved since the switch, so the distance is zero and the gain stays. Time
    // alone moves nothing with this option.
    EXPECT_EQ(pair.gain(1), synced);

    const sim::Calibration calibration(sim::kSampleSensor);
    const awb_xy_t moved = calibration.point(kD50) - calibration.point(kD65);
    pair.shoot(under(kTungsten), under(kD50));
    // The share is the distance over the radius: a light that moved by 100 of 250 would give 0.4
    // of the own gain.
    EXPECT_THAT(pair.gain(1), GainNear(mixed(synced, own_gain(1), std::hypot(moved.x, moved.y) / kRadius), 1));

    // Horizon lies outside the radius. D65 is where the camera was at the switch, so a blend still
    // at work would give the synced gain there.
    for (const sim::Light light : {kHorizon, kD65}) {
        pair.shoot(under(kTungsten), under(light));
        EXPECT_EQ(pair.gain(1), own_gain(1));
    }
}

TEST_F(CameraSwitch, TheHostAndTheDebugOptionCanEachTurnTheSyncOff)
{
    sim::CameraPair& pair = start();
    // Either flag alone is enough to stop the sync, and setting it again brings the slave back
    // within one frame.
    for (uint32_t* on : {&pair.standby[1].sync_3a_on, &pair.standby[1].standby_mode}) {
        *on = 0;
        pair.shoot(under(kTungsten), under(kD65));
        EXPECT_EQ(pair.gain(1), own_gain(1));
        *on = 1;
        pair.shoot();
        EXPECT_THAT(pair.gain(1), GainNear(own_gain(0), 1));
    }
    const ScopedProperty option("vendor.debug.awb.standbysync.debug", "2");
    pair.shoot();
    EXPECT_EQ(pair.gain(1), own_gain(1));
    EXPECT_EQ(pair.standby[1].sync_option, 2);
}

TEST_F(CameraSwitch, AFixedMasterHoldsItsSlaveBetweenTheTwoGains)
{
    tunings[0].sync.syncinfo = {.EnFixMaster = 1, .fix_master_self = 1};
    tunings[1].sync.syncinfo = {.EnFixMaster = 1};
    tunings[1].sync.standbysync.i4SmoothSpeed = 50;
    sim::CameraPair& pair = start();
    pair.shoot(under(kTungsten), under(kD65));
    // If s is the master's share, a frame turns it into s / 4 + 1 / 2, which rests at 2 / 3. The
    // distance from there shrinks to a quarter each time, from 1 to 0.75 to 0.6875, so six more
    // frames are plenty.
    for (int frame = 0; frame < 6; ++frame)
        pair.shoot();

    // Half the way to its own gain and then half the way to the master's comes to rest at two thirds.
    EXPECT_EQ(pair.gain(0), own_gain(0));
    EXPECT_THAT(pair.gain(1), GainNear(mixed(own_gain(1), own_gain(0), 2.0 / 3), 1));

    pair.switch_to(1);
    pair.shoot();
    // A fixed master keeps its own gain even when the preview leaves it.
    EXPECT_EQ(pair.gain(0), own_gain(0));
}

TEST_F(CameraSwitch, AMasterFollowsTheBackgroundCameraAsFarAsThatIsSurerOfTheScene)
{
    for (sim::Tuning& tuning : tunings) {
        // Only the second class is enabled, and its curve falls evenly: a doubt of 40 lies halfway
        // between 20 and 60 and gives a sureness of 60.
        tuning.sync.backgroundsync = {.bg_sync_enable = 1,
                                      .scene_detect_enable = 1,
                                      .class_enable = {0, 1},
                                      .class_thr = {{}, {0, 20, 60, 100}},
                                      .class_prob = {{}, {100, 80, 40, 0}}};
    }
    sim::CameraPair& pair = start();
    pair.show(0, under(kD65));
    pair.show(1, under(kTungsten));

    struct Case {
        uint32_t own_doubt;
        uint32_t background_doubt;
        int32_t weight;
    };
    // The weight is the master's doubt times the background camera's sureness. For doubts of 50
    // and 40 that is 50 * 60 / 100 = 30. It is zero when the master is sure, and also when the
    // background camera is not.
    for (const Case& c : {Case{0, 0, 0}, {100, 0, 100}, {50, 0, 50}, {50, 40, 30}, {100, 100, 0}}) {
        SCOPED_TRACE(c.weight);
        constexpr uint32_t kSet = AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO;
        // The 99 belongs to the class that is not enabled, so it must not affect the weight.
        pair[0].set(kSet, awb_sync_bg_info_t{1, 1, {.detected = {1, 1}, .probability = {99, c.own_doubt}}});
        pair[1].set(kSet, awb_sync_bg_info_t{0, -1, {.detected = {1, 1}, .probability = {99, c.background_doubt}}});
        pair[0].shoot();
        pair[1].shoot();
        pair.sync(0);

        EXPECT_THAT(pair.gain(0), GainNear(mixed(own_gain(0), own_gain(1), c.weight / 100.0), 1));
        // Only the gain is mixed; the colour temperature on record remains that of the master's
        // own light.
        EXPECT_NEAR(pair.standby[0].cct, 6500, 200);
        EXPECT_EQ(pair.shared_in.master_cam, 1u);
    }
}

} // namespace
} // namespace awb::test
