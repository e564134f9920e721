// Tuning from the parameter databases, as a host sees it.
#include <fstream>
#include <memory>
#include <utime.h>

#include <gmock/gmock.h>

#include "simulator/camera.h"
#include "support/console.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

/// The sample tuning with a mark that a host can read back, in a bound of the strobe's empty area.
sim::Tuning marked_tuning(int mark)
{
    // Both blocks carry the mark, so a host reads the same number whichever of the two answers it.
    sim::Tuning tuning = sim::sample_tuning();
    tuning.normal.awbarea.light[AWB_LIGHT_STB].x_min = mark;
    tuning.normal2.awbarea.light[AWB_LIGHT_STB].x_min = mark;
    return tuning;
}

int mark_in_force(sim::Camera& camera)
{
    return camera.get_param<awb_awbarea_Param>(AWB_PARAM_AWB_AREA).light[AWB_LIGHT_STB].x_min;
}

// The result starts zeroed, so a call that fills in nothing reads as unchanged. The expectation on
// the answer sits in here, and a failure is noted without ending the calling test.
awb_param_load_result_t load_sensor(sim::Camera& camera, int sensor)
{
    awb_param_load_result_t result{};
    const awb_param_map_key_t keys{.refresh = 1, .sensor = sensor};
    EXPECT_EQ(camera.exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, keys, result), AWB_OK);
    return result;
}

void load_id(sim::Camera& camera, int id)
{
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, id, id}), AWB_OK);
}

// Opening the stream cuts the file to nothing first. A run of 'x' lacks the header that SQLite
// looks for, so the file opens as a path but fails as a database.
void overwrite_with_junk(const std::string& path)
{
    std::ofstream(path) << std::string(8192, 'x');
}

/// A camera on parameter set 1, whose files also have a set 2. Each is marked with its ID, and sensors 1 and 2 have
/// those numbers as module IDs.
class DatabaseTuning : public OnEachGeneration {
protected:
    DatabaseTuning()
    {
        files.put(2, marked_tuning(2));
        files.put_key(kKeySensor, 1, 1);
        files.put_key(kKeySensor, 2, 2);
    }

    // Tests edit the files first and then call this, which names the same paths again. The
    // assertion leaves only this helper when it fails; the test itself runs on.
    void reopen() { ASSERT_EQ(camera.set(AWB_ALGO_CTRL_SET_DB_PATH, files.awb_paths()), AWB_OK); }

    // Has to stay ahead of `files`, which refers to the database that this camera owns.
    sim::Camera camera{marked_tuning(1), {.generation = GetParam()}};
    sim::Database& files = camera.database();
};

INSTANTIATE_TEST_SUITE_P(, DatabaseTuning, DatabaseTuning::values(), DatabaseTuning::name);

TEST_P(DatabaseTuning, EachSensorGetsItsOwnSet)
{
    // The rule matches module ID 2 and answers with set 2. Sensor 1 has module ID 1, matches
    // nothing and stays on set 1.
    files.put_rule(1, {{kKeySensor, {2}}}, {2, 2, 2, 2});
    reopen();

    load_sensor(camera, 1);
    EXPECT_EQ(mark_in_force(camera), 1);
    EXPECT_THAT(load_sensor(camera, 2), FieldsAre(1, 1, 2));
    EXPECT_EQ(mark_in_force(camera), 2);
    // The same sensor again finds its set already in force, so nothing counts as changed.
    EXPECT_EQ(load_sensor(camera, 2).changed, 0u);
}

TEST_P(DatabaseTuning, TheSameKeysBringTheirSetBackAfterALoadById)
{
    // An exact row for module ID 1, with the other keys left at zero. It gives the second pass a
    // way to set 1 once the rules are gone.
    awb_db_paramMap mapping{.ids = {1, 1, 1, 1}};
    mapping.keys[kKeySensor] = 1;
    files.add_mapping(mapping);

    // The pass with rules has to come first, since the other one deletes them from the file and
    // nothing puts them back.
    for (const bool with_rules : {true, false}) {
        SCOPED_TRACE(with_rules ? "rules" : "exact map");
        if (!with_rules)
            sim::SqliteFile(files.map_path()).execute("DELETE FROM awb_ParamMapCreator");
        reopen();
        load_sensor(camera, 1);
        load_id(camera, 2);
        EXPECT_EQ(mark_in_force(camera), 2);
        // These keys equal those of the last load by key. Comparing keys alone would skip the load
        // and leave set 2, which came in by ID, in force.
        load_sensor(camera, 1);
        EXPECT_EQ(mark_in_force(camera), 1);
    }
}

TEST_P(DatabaseTuning, AnIdWithoutARowLeavesTheTuningInForce)
{
    load_id(camera, 2);
    // A missing row is no error here: the call answers AWB_OK, as load_id expects, and prints
    // nothing.
    EXPECT_EQ(console_output([&] { load_id(camera, 9); }), "");
    EXPECT_EQ(mark_in_force(camera), 2);
}

TEST_P(DatabaseTuning, ALockedFileKeepsTheOldTuningAndSpoilsNoLaterLoad)
{
    // A second connection, which holds the file locked from BEGIN EXCLUSIVE to COMMIT. The
    // camera's read meets SQLITE_BUSY, the 5 in the log.
    sim::SqliteFile tool(files.awb_path());
    tool.execute("BEGIN EXCLUSIVE");
    const std::string log = console_output([&] {
        awb_param_load_result_t result{};
        const awb_result_t answer = camera.exchange(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, 2, 2}, result);
        // Only the first generation passes on what the load met.
        EXPECT_EQ(answer != AWB_OK, GetParam() == sim::Generation::kFirst);
        EXPECT_EQ(result.changed, 0u);
    });
    EXPECT_THAT(log, HasSubstr("[ERROR][DB] err=5"));
    EXPECT_EQ(mark_in_force(camera), 1);

    tool.execute("COMMIT");
    // The connection goes on logging the error until it next reads.
    console_output([&] { load_id(camera, 1); });
    // Set 1 has been in force all along, so only a load of the other set proves that the file is
    // being read again.
    load_id(camera, 2);
    EXPECT_EQ(mark_in_force(camera), 2);
}

TEST_P(DatabaseTuning, AJunkFileIsRefusedAndTheCameraGoesOn)
{
    // A database of its own, so the camera's files stay intact for the reopening below. The 26 in
    // the log is SQLITE_NOTADB.
    const sim::Database junk;
    overwrite_with_junk(junk.awb_path());
    const std::string log = console_output(
        [&] { EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_DB_PATH, junk.awb_paths()), E_LIBAWB_FUNC_UNAVAILABLE); });
    EXPECT_THAT(log, HasSubstr("[ERROR][DB] err=26"));

    reopen();
    load_id(camera, 2);
    const sim::Color grey = sim::kSampleSensor.grey(sim::Light::kTungsten);
    EXPECT_THAT(camera.shoot(sim::Scene(grey)).pv_awb_gain, NeutralWithin(2, grey));
}

TEST_P(DatabaseTuning, AnInstanceOpenedOnJunkSurvivesLoads)
{
    constexpr std::uint32_t kSensor = 1;
    // Takes the input by value and passes the address and size of that copy. The size therefore
    // comes from the argument's type, which must be just the one that the control expects, and the
    // pointer holds only during the call.
    const auto send = [](std::uint32_t id, auto in) { return awb_algo_ctrl(kSensor, id, &in, sizeof in, nullptr, 0); };
    const sim::Database junk;
    overwrite_with_junk(junk.map_path());
    overwrite_with_junk(junk.awb_path());

    // Goes through the bare interface in the order that a host keeps: select, create, initialise,
    // load, destroy. Both files are junk, yet each checked call answers AWB_OK, so the log is the
    // one place where the trouble shows.
    const std::string log = console_output([&] {
        awb_algo_select(kSensor, nullptr, 0, nullptr, 0);
        EXPECT_EQ(send(AWB_ALGO_CTRL_CREATE_INST, GetParam()), AWB_OK);
        EXPECT_EQ(send(AWB_ALGO_CTRL_INIT, awb_init_param_t{.awb_mode = 1, .db_paths = junk.awb_paths()}), AWB_OK);
        EXPECT_EQ(send(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .sensor = 1}), AWB_OK);
        EXPECT_EQ(send(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.reload = 1}), AWB_OK);
        EXPECT_EQ(awb_algo_destroy(kSensor), AWB_OK);
    });
    EXPECT_THAT(log, HasSubstr("[ERROR][DB] err=26"));
}

TEST(DatabaseReload, AnEditShowsOnceTheToolNamesItsGroupAndId)
{
    // Set ahead of the camera, because the tool's switch is read at initialisation.
    const ScopedProperty channel("vendor.debug.awb.enable.0", "1");
    const ScopedProperty reply("vendor.debug.awb.output.0", "");
    sim::Camera camera(marked_tuning(1));
    camera.show(sim::Scene(sim::kSampleSensor.grey(sim::Light::kD65)));
    // A command takes effect when a frame runs, so one is filmed between setting it and reading
    // the mark.
    const auto mark_after = [&](const char* command) {
        const ScopedProperty input("vendor.debug.awb.input.0", command);
        camera.film();
        return mark_in_force(camera);
    };

    // Changes the row in the file while the camera still holds mark 1. In "3 0 1", 3 asks for a
    // reload, 0 is the group and 1 the ID; both must fit before mark 7 appears.
    camera.database().put(1, marked_tuning(7));
    EXPECT_EQ(mark_after(""), 1);
    EXPECT_EQ(mark_after("3 41 1"), 1) << "another group";
    EXPECT_EQ(mark_after("3 0 2"), 1) << "another ID";
    EXPECT_EQ(mark_after("3 0 1"), 7);
}

TEST(SyncDatabase, LoadsThroughItsOwnColumnsAndReportsIdAndDate)
{
    // The hook creates the sync part before the camera is initialised.
    sim::Camera camera({.before_init = [](sim::Camera& created) { created.control(AWB_ALGO_CTRL_SYNC_CREATE); }});
    sim::Database& files = camera.database();
    // Sensor 3 has module ID 1 for the camera and 6 for sync. The sync rule matches 6 and answers
    // 4, so reading the wrong column would find no match and the ID below would not be 4.
    files.put_key(kKeySensor, 3, 1, 6);
    files.put_sync_rule(1, {{kKeySensor, {6}}}, 4);
    files.put(4, sim::sample_tuning().sync);
    const utimbuf september_9th_0146{1'000'000'000, 1'000'000'000};
    // Comes after the last write to the file, which would otherwise renew the time.
    utime(files.sync_path().c_str(), &september_9th_0146);

    // The request carries a bare pointer to this block, which stays owned here and outlives the
    // SYNC_DESTROY at the end.
    const auto data = std::make_unique<awb_sync_init_data_t>();
    console_output([&] { camera.set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{.data = data.get()}); });
    camera.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH, files.sync_paths());
    camera.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, awb_sync_param_key_t{.sensor = 3});

    awb_dbg_info_t info{};
    camera.get(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO, awb_dbg_info_req_t{.info = &info});
    EXPECT_EQ(info.sync.param_id, 4);
    // Month, day, hour and minute stand side by side as decimal digits: 9, 09, 01 and 46 make
    // 9090146. The seconds are dropped.
    EXPECT_EQ(info.sync.database_date, 9'09'01'46u);
    camera.control(AWB_ALGO_CTRL_SYNC_DESTROY);
}

} // namespace
} // namespace awb::test
