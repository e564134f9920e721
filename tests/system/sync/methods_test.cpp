// The slave's gain by each method. Its own white balance is misled throughout, so that only the sync can be right.
#include "support/environment.h"
#include "system/sync/synced_pair.h"

namespace awb::test {
namespace {

using enum sim::Light;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Shoots with a master and a slave camera and compares the gain the sync gives the slave with the
// one expected from the master's. One group of tests covers the mapping by CCT, in both
// generations, and another the comparison of block statistics. Tunings and setup take effect when
// start() builds the pair, so they are changed before it; scenes are then shown and shot together,
// and the results read from the pair.
const sim::Color kLamp = sim::kSampleSensor.grey(kTungsten);
const sim::Color kRedder{kLamp.r * 1.2, kLamp.g, kLamp.b * 0.9};

class SyncByCctMapping : public SyncedPair, public testing::WithParamInterface<sim::Generation> {
protected:
    SyncByCctMapping() { setup.generation = GetParam(); }
};

TEST_P(SyncByCctMapping, GivesAnEqualCameraTheMastersGain)
{
    sim::CameraPair& pair = start();
    for (const sim::Light light : {kTungsten, kCoolWhite, kD50}) {
        SCOPED_TRACE(sim::info(light).name);
        pair.shoot(under(light), under(kShade));
        ASSERT_THAT(own_gain(0), NeutralWithin(3, sim::kSampleSensor.grey(light)));
        // Makes sure that the slave was really misled by the shade, so that equal gains further
        // down can come only from the sync.
        ASSERT_THAT(own_gain(1), Not(GainNear(own_gain(0), 10)));

        EXPECT_EQ(pair.shared_out.cams[0].gain, own_gain(0));
        EXPECT_EQ(pair.gain(0), own_gain(0));
        EXPECT_THAT(pair.shared_out.cams[1].gain, GainNear(own_gain(0), 0.8));
        EXPECT_EQ(pair.gain(1), pair.shared_out.cams[1].gain);
        EXPECT_NEAR(pair.shared_out.cams[1].cct, sim::info(light).cct, 200);
        EXPECT_EQ(pair.standby[1].cct, pair.standby[0].cct);
    }
}

TEST_P(SyncByCctMapping, KeepsAGreyNeutralOnAnotherSensorBothWays)
{
    tune(AWBSYNC_METHOD_CCT_MAPPING, sim::kSecondSensor);
    sim::CameraPair& pair = start();
    const std::array sensors{sim::kSampleSensor, sim::kSecondSensor};
    for (const uint32_t master : {0, 1}) {
        const uint32_t slave = 1 - master;
        pair.switch_to(master);
        for (const sim::LightInfo& light : sim::kLights) {
            SCOPED_TRACE(testing::Message() << light.name << " with master " << master);
            pair.show(master, scene(sensors[master].grey(light.light)));
            // The slave is shown a light from the far end of the range: shade when the master's
            // light is below 4500 K, horizon otherwise.
            pair.show(slave, scene(sensors[slave].grey(light.cct < 4500 ? kShade : kHorizon)));
            pair.shoot();
            // Cool white is no calibration light, and lies 3% further from the locus on the second sensor.
            const double allowed = light.light == kCoolWhite ? 4 : 2;
            const double masters_cast = sim::cast_percent(sensors[master].grey(light.light), own_gain(master));
            ASSERT_LT(masters_cast, 5);
            // The slave cannot be more neutral than the master's own result allows, so that cast
            // is added to the tolerance: a cast of 1.5% permits 3.5%, or 5.5% under cool white.
            // The limit of 5 above keeps a bad master from hiding a bad slave.
            EXPECT_THAT(pair.gain(slave), NeutralWithin(masters_cast + allowed, sensors[slave].grey(light.light)));
        }
    }
}

TEST_P(SyncByCctMapping, AllowsForEachModulesPregainAndForTheSlavesPreference)
{
    setup.before_init = [](sim::Camera& camera) {
        awb_otp_gain_info_t otp{};
        otp.CalibLightNum = 1;
        otp.high_golden = {1000, 512, 1000};
        // The master's module deviates from the golden one in blue by 1050 / 1000, the slave's in
        // red by 1100 / 1000.
        otp.high_unit = camera.sensor_index() == 0 ? awb_gain_t{1000, 512, 1050} : awb_gain_t{1100, 512, 1000};
        ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_OTP_GAIN, otp), AWB_OK);
    };
    sim::fill(tunings[1].sync.prefgain.pref_gain, awb_gain_t{512, 512, 640});
    sim::CameraPair& pair = start();
    pair.shoot(under(kD50), under(kTungsten));
    const awb_gain_t master = own_gain(0);
    // Red gains the slave's 11/10. Blue first loses the master's own 105/100, then gains the
    // preference of 640 / 512 = 5/4, so a master's blue of 1050 becomes 1000 and then 1250.
    EXPECT_THAT(pair.gain(1), GainNear({master.r * 11 / 10, 512, master.b * 100 / 105 * 5 / 4}, 1));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, SyncByCctMapping, OnEachGeneration::values(), OnEachGeneration::name);

class SyncByStatistics : public SyncedPair {
protected:
    SyncByStatistics() { tune(AWBSYNC_METHOD_STATISTICS); }

    /// The slave's gain that shows `slave` in the colour in which the master shows `master`.
    awb_gain_t matching(const sim::Color& master, const sim::Color& slave)
    {
        // The master shows colour times gain, and the slave needs that product divided by its own
        // colour. white_gain inverts what it is given, hence the upside-down quotients: where the
        // slave sees 1.2 times the red, its red gain falls to 1 / 1.2 of the master's.
        const awb_gain_t gain = own_gain(0);
        return sim::white_gain(
            {slave.r / (master.r * gain.r), slave.g / (master.g * gain.g), slave.b / (master.b * gain.b)});
    }
};

TEST_F(SyncByStatistics, ShowsBothAveragesInOneColour)
{
    // The master's light leaves a cast on this wall, which the slave must show too.
    const sim::Color wall{kLamp.r * 0.5, kLamp.g * 0.8, kLamp.b};
    const sim::Color redder_wall{wall.r * 1.2, wall.g, wall.b * 0.9};
    for (const sim::Isp isp : {sim::Isp::k7s, sim::Isp::k8_0}) {
        setup.isp = isp;
        sim::CameraPair& pair = start();
        // The slave's wall is also darker by 0.7, which must not matter, as only the ratios
        // between channels count.
        pair.shoot(scene(wall).add_noise(2), scene(redder_wall * 0.7).add_noise(2));
        EXPECT_THAT(pair.gain(1), GainNear(matching(wall, redder_wall), 1));
        EXPECT_THAT(pair.gain(1), Not(GainNear(own_gain(1), 5)));
    }
}

TEST_F(SyncByStatistics, KeepsAGreyNeutralOnAnotherSensor)
{
    tune(AWBSYNC_METHOD_STATISTICS, sim::kSecondSensor);
    // Gives the slave a D65 gain of its own, which must not upset the result.
    tunings[1].normal.d65gain.gain.b = 900;
    sim::CameraPair& pair = start();
    const sim::Color grey = sim::kSecondSensor.grey(kCoolWhite);
    pair.shoot(under(kCoolWhite), scene(grey));
    EXPECT_THAT(pair.gain(1), NeutralWithin(1.5, grey));
}

TEST_F(SyncByStatistics, LeavesOutOfBothWhatClipsOnlyInTheSlave)
{
    const sim::Rect sign{.x = kWidth / 2};
    sim::CameraPair& pair = start();
    // The sign fills the right half and pulls the master's average towards blue. The expected gain
    // knows only the two lamp colours, so those blocks must be dropped from the master too,
    // although they clip only in the slave.
    pair.shoot(scene(kLamp).paint(sign, {300, 1000, 2000}), scene(kRedder).paint(sign, {3000, 1000, 200}, 0.6));
    EXPECT_THAT(pair.gain(1), GainNear(matching(kLamp, kRedder), 1));
}

TEST_F(SyncByStatistics, NeedsAHundredValidBlocksAndBothBuffers)
{
    // Exactly 10 * 10 = 100 blocks are lit and the others are black. Blacking out one more below
    // leaves 99, and the slave falls back on its own gain.
    const sim::Scene hundred = scene({0, 0, 0}).paint({.width = 10, .height = 10}, kRedder);
    sim::CameraPair& pair = start();
    pair.shoot(under(kD65), hundred);
    EXPECT_THAT(pair.gain(1), GainNear(matching(sim::kSampleSensor.grey(kD65), kRedder), 1));
    ASSERT_NE(pair.gain(1), own_gain(1));

    pair.shoot(under(kD65), sim::Scene(hundred).paint({.width = 1, .height = 1}, {0, 0, 0}));
    EXPECT_EQ(pair.gain(1), own_gain(1));

    for (const uint32_t camera : {0, 1}) {
        pair.show(0, under(kD65));
        pair.show(1, hundred);
        // The buffer is taken away after the scenes are shown and before the shot. Clearing the
        // log ensures that the message comes from this round.
        pair.shared_in.cams[camera].aao = nullptr;
        log.clear();
        pair.shoot();
        EXPECT_EQ(pair.gain(1), own_gain(1));
        EXPECT_THAT(log.text(), HasSubstr("AAO Null address"));
    }
}

TEST_F(SyncByStatistics, ComparesOnlyTheMiddleOfAWiderMaster)
{
    tunings[0].sync.fov.fov_ratio = 20;
    sim::CameraPair& pair = start();
    // 20/32 of 512 x 384 pixels, centred, are 96 to 415 by 72 to 311: blocks 6 to 25 by 4 to 19.
    pair.shoot(scene({300, 1000, 2000}).paint({6, 4, 20, 16}, kLamp), scene(kRedder));

    const auto map = pair[1].get<awb_sync_fov_map_t>(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV);
    // Takes one edge from each corner, in the order left, top, right, bottom, so that all four
    // corners are checked.
    const auto edges = [](const awb_sync_area_t& area) {
        return std::array{area.left_upper.x, area.right_upper.y, area.right_lower.x, area.left_lower.y};
    };
    // Edges are inclusive: 6 + 20 - 1 = 25 and 4 + 16 - 1 = 19.
    EXPECT_THAT(edges(map.master), testing::ElementsAre(6, 4, 25, 19));
    EXPECT_THAT(edges(map.slave), testing::ElementsAre(0, 0, kWidth - 1, kHeight - 1));
    EXPECT_THAT(pair.gain(1), GainNear(matching(kLamp, kRedder), 1));
}

TEST_F(SyncByStatistics, DumpsTheFirstRunAfterASwitch)
{
    const DebugRoot root;
    const ScopedProperty dump("vendor.debug.sync2a.aaodebug", "1");
    const auto folder = root.path() / "data/vendor/camera_dump/awb";
    sim::CameraPair& pair = start();
    // Only the master clips, in column 1. The dumps must show that block as 1 in the union and as
    // 0 in the red channel of both cameras, although the slave's own value there is 800.
    pair.shoot(scene({700, 1000, 400}).paint({.x = 1, .width = 1}, kLamp, 1), scene({800, 900, 300}));
    EXPECT_FALSE(exists(folder));

    pair.switch_to(1);
    // Two shots follow the switch, yet the folder may hold just the three files of a single dump.
    pair.shoot();
    pair.shoot();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(read_file(entry.path()));
    EXPECT_THAT(files, testing::UnorderedElementsAre(StartsWith("AAO Union \n0, 1, 0, "),
                                                     StartsWith("R channel \n800, 0, 800, "),
                                                     StartsWith("R channel \n700, 0, 700, ")));
}

} // namespace
} // namespace awb::test
