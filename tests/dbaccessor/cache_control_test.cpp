/*
 * Checks which edits to the database files an open handle notices, depending on its load flags,
 * its cache limits and the cache entries cleared. Each test loads rows to fill the caches, changes
 * the files behind the handle's back and loads again; the mark in the algorithm selector row, or
 * the ids returned, tell whether the old or the new content was used.
 */
#include <gmock/gmock.h>

#include "dbaccessor/awb_db_DBHandle.h"
#include "dbaccessor/open_database.h"

namespace awb::test {
namespace {

using testing::Each;

constexpr int kHwstatIndex = 41;
constexpr int kAlgoSelectorIndex = 76;
constexpr int kAlgoVersionIndex = 77;

/// Sensors 1 and 2 lead through the exact map to parameter sets 1 and 2.
class CacheControl : public testing::Test {
protected:
    CacheControl()
    {
        for (const int id : {1, 2}) {
            awb_db_paramMap row{.ids = {id, id, id, id}};
            row.keys[kKeySensor] = id;
            files.add_mapping(row);
            files.put_key(kKeySensor, id, id);
            put_marked_row(files, id);
        }
    }

    // Changes the mark of set 1 from 1 to 100 in the file, without telling any open handle.
    void edit_row_1() { files.put(1, config::awb_groupalgoselector_Param{{100}}); }

    static int reload_row_1(OpenAwb& db)
    {
        db.load_ids({1, 1, 1, 1});
        return marked_row(db);
    }

    sim::Database files;
};

TEST_F(CacheControl, AnEditShowsOnlyAfterItsGroupAndIdAreCleared)
{
    OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
    reload_row_1(db);
    edit_row_1();

    // Another group, the neighbouring index, an index of -1 and the right group with another id:
    // each call returns 0, yet the cached row stays.
    const std::pair<int, int> misses[] = {{kHwstatIndex, 1}, {kAlgoVersionIndex, 1}, {-1, 1}, {kAlgoSelectorIndex, 2}};
    for (const auto& [index, id] : misses) {
        EXPECT_EQ(awb_db_clearCacheParam(db.handle, index, id), 0);
        EXPECT_EQ(reload_row_1(db), 1) << index;
    }
    awb_db_clearCacheParam(db.handle, kAlgoSelectorIndex, 1);
    EXPECT_EQ(reload_row_1(db), 100);
}

TEST_F(CacheControl, ClearingEverythingSparesWhatWasPreloaded)
{
    OpenAwb on_demand(files.awb_paths(), db_kFlagLoadOnDemand);
    OpenAwb keys_preloaded(files.awb_paths(), 0);
    OpenAwb all_preloaded(files.awb_paths(), db_kFlagPreloadParam);
    for (OpenAwb* db : {&on_demand, &keys_preloaded, &all_preloaded}) {
        db->load_sensor(1);
        db->load_sensor(2);
        awb_db_clearCache(db->handle);
    }
    edit_row_1();
    // Sensor 1 now leads to set 2, so the ids show whether its key was read again, and the mark
    // whether the row was.
    files.put_key(kKeySensor, 1, 2);

    EXPECT_THAT(on_demand.load_sensor(1), Each(2));
    EXPECT_THAT(keys_preloaded.load_sensor(1), Each(1));
    EXPECT_EQ(marked_row(keys_preloaded), 100);
    EXPECT_THAT(all_preloaded.load_sensor(1), Each(1));
    EXPECT_EQ(marked_row(all_preloaded), 1);
}

TEST_F(CacheControl, WithALimitOfZeroRowsAreReadEachTime)
{
    OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
    awb_db_setCacheSizeKey(db.handle, 0);
    awb_db_setCacheSizeMap(db.handle, 0);
    awb_db_setCacheSizeParam(db.handle, 0);
    db.load_sensor(1);
    // Loading another sensor in between keeps the next load of sensor 1 from being a repeat of the
    // same keys.
    db.load_sensor(2);

    edit_row_1();
    db.load_sensor(1);
    EXPECT_EQ(marked_row(db), 100);

    sim::SqliteFile(files.map_path()).execute("UPDATE awb_ParamMap SET awb_ParamID = 7 WHERE db_SensorIDAWB = 2");
    EXPECT_EQ(db.load_sensor(2)[kParamId], 7);

    files.put_key(kKeySensor, 1, 2);
    // The new key leads sensor 1 to the map row of sensor 2, which now names 7.
    EXPECT_EQ(db.load_sensor(1)[kParamId], 7);
}

} // namespace
} // namespace awb::test
