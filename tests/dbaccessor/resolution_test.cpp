/*
 * Drives a database handle through the whole resolution: key values go through the key tables to
 * module IDs, those through mapping rows or rules to parameter IDs, and marked_row then reads back
 * which row was loaded. A test first fills the fixture's files and then opens a handle on them.
 * The suite runs once for each of three flag values, and apart from the test of unknown keys the
 * expected answers are the same for all three.
 */
#include <gmock/gmock.h>

#include "dbaccessor/awb_db_DBHandle.h"
#include "dbaccessor/open_database.h"
#include "support/console.h"

namespace awb::test {
namespace {

using testing::Each;
using testing::ElementsAre;

/// Sensors 11, 12 and 13 have the module IDs 1, 2 and 3. The parameter is the handle's flags.
class Resolution : public testing::TestWithParam<std::uint32_t> {
protected:
    Resolution()
    {
        for (int id = 1; id <= 3; ++id) {
            files.put_key(kKeySensor, 10 + id, id);
            put_marked_row(files, id);
        }
    }

    void map_sensor(int module_id, int id)
    {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = module_id;
        files.add_mapping(row);
    }

    // The braces build the object in the caller's own storage. A copy would hold the same handle
    // pointer, and the two destructors would release it twice.
    OpenAwb open() const { return {files.awb_paths(), GetParam()}; }

    sim::Database files;
};

INSTANTIATE_TEST_SUITE_P(, Resolution, testing::Values(db_kFlagLoadOnDemand, 0, db_kFlagPreloadParam));

// The 100s and 200s keep the values and module IDs distinct, so a key looked up in another key's
// table misses the row. The second row differs just in its last key and would give 9s.
TEST_P(Resolution, EveryKeyGoesThroughItsOwnTableIntoTheExactMap)
{
    awb_db_paramMap::Keys values{};
    awb_db_paramMap row{.ids = {4, 3, 2, 1}};
    for (std::size_t key = 0; key < values.size(); ++key) {
        values[key] = 100 + static_cast<int>(key);
        row.keys[key] = 200 + static_cast<int>(key);
        files.put_key(KeyPosition(key), values[key], row.keys[key]);
    }
    files.add_mapping(row);
    row.keys.back() += 1;
    row.ids.fill(9);
    files.add_mapping(row);

    OpenAwb db = open();
    EXPECT_THAT(db.load(values), ElementsAre(4, 3, 2, 1));
    EXPECT_EQ(awb_db_getParamMapOrgPtr(db.handle)->keys, values) << "the caller's values, not the module IDs";
}

// Sensor 12 has module ID 2, which all three rules list. Rule 1 drops out because it wants
// standard 5 and that key is 0; of 9 and 10 the lower wins, though it was written later.
TEST_P(Resolution, TheAcceptingRuleWithTheLowestIdWins)
{
    files.put_rule(10, {{kKeySensor, {1, 2}}}, {1, 1, 1, 1});
    files.put_rule(9, {{kKeySensor, {2, 7}}, {kKeyApp, {0}}}, {2, 2, 2, 2});
    files.put_rule(1, {{kKeySensor, {2}}, {kKeyStandard, {5}}}, {3, 3, 3, 3});

    OpenAwb db = open();
    EXPECT_THAT(db.load_sensor(11), Each(1));
    EXPECT_THAT(db.load_sensor(12), Each(2));
    EXPECT_EQ(marked_row(db), 2);
}

// Rules shut out the mapping rows: module ID 2 has one, yet the IDs are 0. Row 0 of the selector
// exists too, so marked_row would give 0 if the load had fetched it.
TEST_P(Resolution, WhenNoRuleAcceptsTheIdsAreZeroAndTheGroupsStay)
{
    files.put_rule(1, {{kKeySensor, {1}}}, {1, 1, 1, 1});
    map_sensor(2, 2);
    put_marked_row(files, 0);

    OpenAwb db = open();
    db.load_sensor(11);
    EXPECT_EQ(console_output([&] { EXPECT_THAT(db.load_sensor(12), Each(0)); }), "");
    EXPECT_TRUE(db.changed());
    EXPECT_EQ(marked_row(db), 1);
}

// Value 99 is in no row. Read on demand it resolves to 0, which rule 1 accepts; a preloaded table
// gives 3, the module ID of its last row.
TEST_P(Resolution, AnUnknownKeyTakesTheRowThatItsTableHolds)
{
    files.put_rule(1, {{kKeySensor, {0}}}, {1, 1, 1, 1});
    files.put_rule(2, {{kKeySensor, {3}}}, {2, 2, 2, 2});
    const bool preloaded = GetParam() != db_kFlagLoadOnDemand;
    EXPECT_THAT(open().load_sensor(99), Each(preloaded ? 2 : 1));
}

// The last load repeats the keys of the first. If the load by ID left those keys in force, it
// would count as a repeat and row 2 would stay.
TEST_P(Resolution, KeysTakeOverAgainAfterALoadById)
{
    map_sensor(1, 1);
    for (const bool with_rules : {false, true}) {
        if (with_rules)
            files.put_rule(1, {}, {1, 1, 1, 1});
        OpenAwb db = open();
        db.load_sensor(11);
        db.load_ids({2, 2, 2, 2});
        EXPECT_EQ(marked_row(db), 2);
        EXPECT_THAT(db.load_sensor(11), Each(1));
        EXPECT_EQ(marked_row(db), 1);
    }
}

TEST_P(Resolution, OnlyAnotherParameterIdCountsAsAChange)
{
    map_sensor(1, 1);
    map_sensor(2, 1);
    map_sensor(3, 3);
    OpenAwb db = open();
    EXPECT_THAT(awb_db_getParamMapOrgPtr(db.handle)->keys, Each(-1));

    // Sensors 11 and 12 have different module IDs but share parameter ID 1, so the step from one
    // to the other is no change.
    const std::pair<int, bool> steps[] = {{11, true}, {11, false}, {12, false}, {13, true}};
    for (const auto& [sensor, changed] : steps) {
        db.load_sensor(sensor);
        EXPECT_EQ(db.changed(), changed) << sensor;
    }

    db.groups = {};
    db.load_sensor(13);
    EXPECT_EQ(db.groups.normal, nullptr) << "the same keys load nothing";
    awb_db_reset(db.handle);
    db.load_sensor(13);
    EXPECT_TRUE(db.changed());
    EXPECT_EQ(marked_row(db), 3);
}

TEST_P(Resolution, TheCombinationCacheChangesNoAnswer)
{
    files.put_rule(1, {{kKeySensor, {1}}}, {1, 1, 1, 1});
    files.put_rule(2, {{kKeySensor, {2}}}, {2, 2, 2, 2});
    OpenAwb db = open();
    awb_db_setCacheSizeParamMapCreator(db.handle, 8);
    for (const int id : {1, 2, 1, 2}) {
        EXPECT_THAT(db.load_sensor(10 + id), Each(id));
        EXPECT_EQ(marked_row(db), id);
        EXPECT_THAT(db.load_sensor(13), Each(0));
    }
}

TEST_P(Resolution, AKindOfKeyWithoutATableIsPassedOver)
{
    const OpenAwb db = open();
    dbKeyInfo flash_device{.keyType = 7, .value = 12, .result = -5};
    EXPECT_EQ(awb_db_updateDBKeyInfo(db.handle, &flash_device), 0);
    EXPECT_EQ(flash_device.result, -5);
    EXPECT_THAT(awb_db_getParamMapOrgPtr(db.handle)->keys, Each(-1));
}

// The key row holds 1 for the main module and 6 for the sync. Reading the wrong column would take
// sync rule 1 and give 7, and heeding the main module's rule would bypass the row with ID 4.
TEST_P(Resolution, TheSyncReadsItsOwnColumnsAndTables)
{
    files.put_key(kKeySensor, 11, 1, 6);
    awbsync_db_paramMap row{.ids = {4}};
    row.keys[kKeySensor] = 6;
    files.add_sync_mapping(row);
    files.put_rule(1, {}, {1, 1, 1, 1});
    EXPECT_THAT(OpenSync(files.sync_paths(), GetParam()).load_sensor(11), ElementsAre(4));

    files.put_sync_rule(1, {{kKeySensor, {1}}}, 7);
    files.put_sync_rule(2, {{kKeySensor, {6}}}, 8);
    EXPECT_THAT(OpenSync(files.sync_paths(), GetParam()).load_sensor(11), ElementsAre(8));
}

} // namespace
} // namespace awb::test
