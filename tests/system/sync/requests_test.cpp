// The sync's life cycle and feature requests, and what it makes of wrong ones.
#include <memory>
#include <thread>

#include "support/environment.h"
#include "system/sync/synced_pair.h"

namespace awb::test {
namespace {

using enum sim::Light;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

// Sends the sync's requests to single cameras of a pair and reads their effect from the gains, the
// shared records, the debug values and the log. A test changes the tunings first, because start()
// builds the pair from them. After that, camera 1 follows camera 0 whenever both are synchronised.
// The yardstick is own_gain(), the gain without the sync: a slave that matches it was left alone,
// and one that matches the master's was synchronised.
class SyncRequests : public SyncedPair {
protected:
    static awb_dbg_sync_t debug_values(sim::Camera& camera)
    {
        // The request carries only a pointer to this record, so the record must live until the
        // sync's part has been copied out.
        const auto info = std::make_unique<awb_dbg_info_t>();
        camera.get(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO, awb_dbg_info_req_t{.info = info.get()});
        return info->sync;
    }
};

TEST_F(SyncRequests, ASlaveStartsFromTheMastersFirstGainBeforeAnyFrame)
{
    tune(AWBSYNC_METHOD_CCT_MAPPING, sim::kSecondSensor);
    sim::CameraPair& pair = start();
    // No frame is shot before this, so the gains below come from the start state alone.
    pair.sync();
    EXPECT_EQ(pair.gain(0), own_gain(0));
    // The sample tuning starts under 5000 K.
    EXPECT_THAT(pair.gain(0), NeutralWithin(1, sim::kSampleSensor.grey(kD50)));
    // The light is the master's but the grey is the second sensor's: the gain was mapped to the
    // slave's sensor, not copied.
    EXPECT_THAT(pair.shared_out.cams[1].gain, NeutralWithin(1, sim::kSecondSensor.grey(kD50)));
}

TEST_F(SyncRequests, InitDoneFillsTheStandbyRecordOnlyWhileThatHasNoGain)
{
    // The two generations start from different lights, so each brings the one its first gain must
    // fit.
    for (const auto& [generation, first_light] :
         {std::pair{sim::Generation::kFirst, kD50}, std::pair{sim::Generation::kSecond, kD65}}) {
        SCOPED_TRACE(static_cast<int>(generation));
        setup.generation = generation;
        sim::CameraPair& pair = start();
        const awb_standby_info_t& record = pair.standby[0];
        awb_gain_t pregain{};
        // Holds pregain by reference, so each call refreshes the value that the record is compared
        // with.
        const auto finish_init_and_sync = [&] {
            pair[0].get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{&pair[0].output, &pregain});
            pair.sync(0);
        };

        pair[0].control(AWB_ALGO_CTRL_SYNC_CREATE);
        pair.sync(0);
        // A sync alone must leave the record empty, or the checks below could not credit INIT_DONE
        // with filling it.
        ASSERT_EQ(record.free_run_gain, awb_gain_t{});

        finish_init_and_sync();
        ASSERT_THAT(own_gain(0), NeutralWithin(1, sim::kSampleSensor.grey(first_light)));
        EXPECT_THAT((std::array{record.output_gain, record.free_run_gain, record.synced_gain}), Each(own_gain(0)));
        EXPECT_EQ(record.raw_pregain, pregain);
        EXPECT_EQ(record.cct, pair[0].output.awb_sync_input_dx2.cct);
        EXPECT_EQ(record.prediction_state, 2u) << "not reliable";
        EXPECT_THAT((std::array{record.ccm.se_gain_copy, record.ccm.standby_gain_copy}), Each(kUnityGain));

        // The record has a gain by now. Had the repeated INIT_DONE filled it again, the free-run
        // gain would be back at the first light instead of tungsten.
        pair[0].shoot(under(kTungsten));
        finish_init_and_sync();
        EXPECT_THAT(record.free_run_gain, NeutralWithin(3, sim::kSampleSensor.grey(kTungsten)));
    }
}

TEST_F(SyncRequests, KeysSelectTheTuningAndTheDebugValuesShowIt)
{
    sim::CameraPair& pair = start();
    sim::Database& database = pair[1].database();
    sim::fill(tunings[1].sync.blendratio.blend_ratio, 25);
    database.put(2, tunings[1].sync);
    // The path to the set goes through two tables: sensor key 7 is stored with a 3, and the sync
    // rule asks for a 3 and names set 2. The debug values must therefore show set 2 and its weight
    // of 25.
    database.put_key(kKeySensor, 7, 0, 3);
    database.put_sync_rule(1, {{kKeySensor, {3}}}, 2);
    pair[1].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH, database.sync_paths());
    // This request makes the sync choose its set, so the rows and the paths have to be in place
    // before it.
    pair[1].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, std::array{0, 0, 7});
    pair.shoot(under(kTungsten), under(kD65));

    const awb_gain_t master = own_gain(0);
    const awb_gain_t own = own_gain(1);
    // A weight of 25 takes a quarter from the master and the rest from the slave. With 1200 for
    // the master and 800 for the slave, red becomes (1200 + 3 * 800) / 4 = 900. Green stays at the
    // unit of 512.
    EXPECT_THAT(pair.gain(1), GainNear({(master.r + 3 * own.r) / 4, 512, (master.b + 3 * own.b) / 4}, 1));
    const awb_dbg_sync_t values = debug_values(pair[1]);
    EXPECT_EQ(values.param_id, 2);
    EXPECT_EQ(values.sync_weight, 25);
    EXPECT_EQ(values.standby_gain, pair.gain(1));
    EXPECT_THAT(values.database_date, testing::AllOf(testing::Ge(1010000u), testing::Le(12312359u)));
}

TEST_F(SyncRequests, ASecondCreateForgetsTheTuningAndInitFindsTheDevicesDatabase)
{
    sim::CameraPair& pair = start();
    pair[1].control(AWB_ALGO_CTRL_SYNC_CREATE);
    pair.shoot(under(kTungsten), under(kD65));
    // Without a tuning the sync gives out no gain at all, and the camera falls back to its own.
    EXPECT_EQ(pair.shared_out.cams[1].gain, awb_gain_t{});
    EXPECT_EQ(pair.gain(1), own_gain(1));
    EXPECT_EQ(debug_values(pair[1]).param_id, 0);

    // INIT gets no path below, so the database has to be found through this variable, which must
    // be set before the request.
    const ScopedEnv root("QVR_INSTALL_SLASH", pair[1].database().install_root());
    const auto data = std::make_unique<awb_sync_init_data_t>();
    pair[1].set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{.data = data.get()});
    // INIT alone does not bring the gain back under test; the tuning is loaded for a key, and here
    // all keys are zero.
    pair[1].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, awb_sync_param_key_t{});
    pair.shoot();
    EXPECT_THAT(pair.gain(1), GainNear(own_gain(0), 1));
}

/// A host need not state the size of the init record: 0 stands for the whole of it. A size that cuts it does nothing.
TEST_F(SyncRequests, InitTakesItsWholeRecordWhenTheSizeIsZero)
{
    for (const uint32_t size : {0u, 15u, 16u}) {
        SCOPED_TRACE(size);
        sim::CameraPair& pair = start();
        // Drops the tuning that the pair started with. Otherwise the slave would follow its master
        // even after an INIT that did nothing, and size 15 would prove nothing.
        pair[1].control(AWB_ALGO_CTRL_SYNC_CREATE);
        pair.shoot(under(kTungsten), under(kD65));
        ASSERT_EQ(pair.gain(1), own_gain(1));

        const ScopedEnv root("QVR_INSTALL_SLASH", pair[1].database().install_root());
        const auto data = std::make_unique<awb_sync_init_data_t>();
        awb_sync_init_in_t in{.data = data.get()};
        // Goes through control() to choose the size freely. The result is AWB_OK for all three
        // sizes, so only the gain of the next frame tells whether the record was taken.
        EXPECT_EQ(pair[1].control(AWB_ALGO_CTRL_SYNC_INIT, &in, size), AWB_OK);
        pair[1].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, awb_sync_param_key_t{});
        pair.shoot();
        if (size == 15)
            EXPECT_EQ(pair.gain(1), own_gain(1)) << "no database to load the sync's tuning from";
        else
            EXPECT_THAT(pair.gain(1), GainNear(own_gain(0), 1));
    }
}

TEST_F(SyncRequests, TheMastersColourMatrixReachesTheSharedInputAsFloats)
{
    sim::CameraPair& pair = start();
    // The entries are 13-bit two's complement numbers with 9 bits of fraction. 0x200 is 512 / 512
    // = 1, 0x1000 is -4096 / 512 = -8, 0x1F00 is (7936 - 8192) / 512 = -0.5, and 0xFFF is the
    // largest value, just below 8.
    pair[0].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_CCM,
                awb_sync_ccm_t{.matrices = {.le = {0x200, 0x1000, 0x1F00, 0xFFF}}});
    pair.sync();
    EXPECT_THAT(pair.shared_in.cams[0].ccm, testing::ElementsAre(1, -8, -0.5, 4095 / 512.0, 0, 0, 0, 0, 0));
}

TEST_F(SyncRequests, AShortInputChangesNothing)
{
    sim::CameraPair& pair = start();
    const awb_sync_main_in_t in = pair.prepare_sync(1);
    // The whole record comes last on purpose: it sets the gain, and a shorter input after it could
    // no longer be seen to change nothing.
    for (const uint32_t size : {0, 8, 16, 24}) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&in);
        // The copy ends where the stated size ends, so no byte of the full record lies behind a
        // short input.
        std::vector<uint8_t> exact(bytes, bytes + size);
        EXPECT_EQ(pair[1].control(AWB_ALGO_CTRL_SYNC_MAIN, exact.data(), size), AWB_OK);
        EXPECT_EQ(pair.gain(1).g, size == 24 ? 512u : 0u);
    }
    EXPECT_EQ(pair[1].set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{}), AWB_OK);
    // Four bytes are too few for the init record, while the request above has the right size but
    // no data.
    EXPECT_EQ(pair[1].set(AWB_ALGO_CTRL_SYNC_INIT, uint32_t{}), AWB_OK);

    pair[1].get<awb_dbg_info_req_t>(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO);
    EXPECT_THAT(log.text(), HasSubstr("Output is nullptr or wrong size (16)"));
}

TEST_F(SyncRequests, ASlaveKeepsItsOwnGainWhenItsMasterIsNotThere)
{
    sim::CameraPair& pair = start();
    pair.shoot(under(kTungsten), under(kD65));
    // Only the slave shoots, so the master's gain stays that of tungsten. The ids are written
    // after prepare_sync(), and the request still sees them because it refers to the shared input.
    const auto sync_with = [&](uint32_t master, uint32_t display) {
        pair[1].shoot();
        const awb_sync_main_in_t in = pair.prepare_sync(1);
        pair.shared_in.master_cam = master;
        pair.shared_in.display_cam = display;
        pair[1].set(AWB_ALGO_CTRL_SYNC_MAIN, in);
        return pair.gain(1);
    };

    // A count far beyond the list and an unknown id in it must not keep the slave from a master
    // that exists.
    pair.shared_in.cam_count = UINT32_MAX;
    pair.shared_in.cam_list[2] = 4000;
    EXPECT_THAT(sync_with(0, 4000), GainNear(own_gain(0), 1));
    for (const uint32_t camera : {5u, 20u, UINT32_MAX})
        EXPECT_EQ(sync_with(camera, 0), own_gain(1));
    {
        // The same ids made the slave follow a moment ago. With this property the display camera
        // leads, and there is no camera 4000. The block ends the property before the next check.
        const ScopedProperty display_leads("vendor.debug.syncawb.master", "1");
        EXPECT_EQ(sync_with(0, 4000), own_gain(1));
    }
    pair[0].control(AWB_ALGO_CTRL_SYNC_DESTROY);
    pair.sync(0);
    EXPECT_EQ(sync_with(0, 0), own_gain(1));
}

TEST_F(SyncRequests, AMasterKeepsItsOwnGainWhenItsBackgroundCameraIsNotThere)
{
    tunings[0].sync.backgroundsync.bg_sync_enable = 1;
    sim::CameraPair& pair = start();
    for (const int32_t camera : {-1, 5, 20}) {
        // The first number turns the background sync on and the second names the camera, with -1
        // for none.
        pair[0].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO, std::array{1, camera});
        pair.shoot(under(kTungsten), under(kD65));
        EXPECT_EQ(pair.gain(0), own_gain(0));
        EXPECT_THAT(log.text(), HasSubstr("Background cam(" + std::to_string(camera) + ") handle is NULL"));
    }
}

TEST_F(SyncRequests, ACornerBeyondTheGridIsReportedButNotRead)
{
    tune(AWBSYNC_METHOD_STATISTICS);
    for (sim::Tuning& tuning : tunings) {
        tuning.stat_config.win_num_x = 100;
        tuning.stat_config.win_num_y = 12;
    }
    sim::CameraPair& pair = start();
    for (const uint32_t camera : {0, 1}) {
        // 4001 pixels are one more than 100 blocks of 40, and 481 are one more than 12 blocks of
        // 40. The last pixel thus falls into block (100, 12), while the grid ends at (99, 11).
        pair[camera].set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{&tunings[camera].stat_config, 4001, 481});
        pair.show(camera, sim::Scene(sim::kSampleSensor.grey(kD50), 100, 12));
    }
    const ScopedProperty averages("vendor.debug.sync2a.enable", "2");
    const auto data = std::make_unique<awb_sync_init_data_t>();
    pair[1].set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{.data = data.get()});
    pair.shoot();

    const auto map = pair[1].get<awb_sync_fov_map_t>(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV);
    EXPECT_EQ(map.master.right_lower.x, 100u);
    EXPECT_EQ(map.master.right_lower.y, 12u);
    // 100 * 12 = 1200, so the row and column beyond the grid were not counted.
    EXPECT_THAT(log.text(), HasSubstr("valid block count: 1200 "));
    EXPECT_THAT(pair.gain(1), GainNear(own_gain(0), 1));
}

TEST_F(SyncRequests, TheMastersThreadMayRunFramesWhileTheSlaveIsSynchronised)
{
    sim::CameraPair& pair = start();
    pair.shoot(under(kTungsten), under(kD65));
    // The thread joins when the test's scope ends, also after a failed ASSERT, so it never
    // outlives the cameras it uses.
    const std::jthread master([&] {
        for (int frame = 0; frame < 20; ++frame) {
            pair[0].shoot();
            pair[0].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, awb_sync_param_key_t{.app = frame});
            pair[0].set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO, awb_sync_bg_info_t{});
        }
    });
    for (int frame = 0; frame < 200; ++frame) {
        pair.sync();
        // The master's light does not change, so the slave must find the same gain whichever of
        // its frames it meets.
        ASSERT_THAT(pair.gain(1), NeutralWithin(4, sim::kSampleSensor.grey(kTungsten)));
    }
}

TEST_F(SyncRequests, LoggingChangesNoGainAndTheSummaryGoesToTheSecondPrinter)
{
    const auto synced_gain = [&] {
        tune(AWBSYNC_METHOD_STATISTICS);
        sim::CameraPair& pair = start();
        pair.shoot(under(kTungsten), under(kD65));
        // Changes the method between two frames, so that one run passes through both methods whose
        // log lines are expected below.
        pair.shared_in.cams[1].method = AWBSYNC_METHOD_CCT_MAPPING;
        pair.shoot();
        return pair.gain(1);
    };
    const awb_gain_t quiet = synced_gain();
    EXPECT_THAT(quiet, GainNear(own_gain(0), 1));
    EXPECT_THAT(log.text(), Not(HasSubstr("DX2SyncAwbCore:")));

    // Must be set before synced_gain() starts the new pair with this setup.
    setup.hooks.print2 = LogCapture::print;
    const ScopedProperty core("vendor.debug.sync2a.enable", "127");
    const ScopedProperty standby("vendor.debug.awb.standbysync.enable", "1");
    const ScopedProperty summary("vendor.debug.sync2a.info.enable", "1");
    EXPECT_EQ(synced_gain(), quiet);
    // 768 is 32 * 24, the whole grid of the master.
    for (const char* line : {"[DX2SyncAwbCore:][SyncAwbAdvancePP] Reset init flag",
                             "[DX2SyncAwbCore:][SyncAwbCCTMethod] Enter Dx2AwbCoreGetMappingGain",
                             "[Standby_Sync_awb_algo][standby_algo_normal_mode][1] Assign AWB Offline Sync Gain",
                             "METHOD:0 MLV:80 SLV:80 NCam:0 isSwitch:0", "Mvalid:768 "})
        EXPECT_THAT(log.text(), HasSubstr(line));
}

} // namespace
} // namespace awb::test
