/*
 * Loads rows through a DataHandle and checks which value its record then holds. The handle reads
 * through the connection `file.sql`, while `file.tool` changes or locks the same file behind its
 * back, so a value shows whether it came from the file, the cache or the record itself. The order
 * of the loads matters, because a load that finds or reads nothing leaves the record as the load
 * before it did. The last tests cover blobs that do not fit their record and a set bound to text.
 */
#include <gmock/gmock.h>

#include "dbaccessor/rows/data_handle.h"
#include "support/table_file.h"

namespace tunevault {
namespace {

using awb::test::TableFile;
using testing::ElementsAre;
using testing::IsEmpty;

/// The sensor key table, whose rows 5, 7 and 9 hold ten times their ID.
class KeyTable : public testing::Test {
protected:
    int load(int id)
    {
        handle.load(file.sql, id);
        return handle.data().id;
    }

    /// From now on a row read from the file can be told from a cached one.
    void add_one_in_file() { file.tool.execute("UPDATE db_Sensor SET db_SensorIDAWB = db_SensorIDAWB + 1"); }

    // The ID column has no uniqueness constraint, so a test can insert a second row with the same
    // ID.
    TableFile file{"CREATE TABLE db_Sensor (db_SensorID, db_SensorIDAWB);"
                   "INSERT INTO db_Sensor VALUES (5, 50), (7, 70), (9, 90);"};
    DataHandle<config::db_Sensor> handle{{.suffix = "AWB"}};
};

TEST_F(KeyTable, ServesARowFromTheCacheUntilItIsCleared)
{
    EXPECT_EQ(load(5), 50);
    EXPECT_EQ(load(7), 70);
    add_one_in_file();
    EXPECT_EQ(load(5), 50);

    handle.clear_cached_row(7);
    EXPECT_EQ(load(5), 50);
    // Row 5 is also the one in the record, and clearing it still sends the next load to the file.
    handle.clear_cached_row(5);
    EXPECT_EQ(load(5), 51);
    EXPECT_EQ(load(7), 71);
}

TEST_F(KeyTable, ALimitStopsAdditionsAndEvictsNothing)
{
    load(5);
    handle.set_cache_size(0);
    load(7);
    add_one_in_file();
    EXPECT_EQ(load(7), 70) << "the row in the record needs no cache";
    // Row 5 was cached before the limit and is still served. Loading it displaces row 7 from the
    // record, so 7 is then read afresh as 71.
    EXPECT_EQ(load(5), 50);
    EXPECT_EQ(load(7), 71);

    handle.set_cache_size(-2);
    load(9);
    EXPECT_EQ(handle.cache().size(), 1u);
}

TEST_F(KeyTable, AMissingRowSilentlyBecomesACopyOfThePreviousOne)
{
    load(5);
    EXPECT_EQ(load(-1), 50);
    EXPECT_EQ(file.error(), 0);
    load(7);
    // The copy made for -1 was cached under that ID: it stays 50 although the record held 70 just
    // before.
    EXPECT_EQ(load(-1), 50);
}

TEST_F(KeyTable, AFailedReadIsNotRemembered)
{
    load(5);
    file.tool.execute("BEGIN EXCLUSIVE");
    EXPECT_EQ(load(7), 50);
    EXPECT_EQ(file.error(), 5);
    file.tool.execute("COMMIT");
    // Unlike a missing row, the failed read cached no copy of 50 under ID 7.
    EXPECT_EQ(load(7), 70);
}

// The row that the record holds is not read again. After a failed read that is the row held before it; after a
// take-back, the row held when the load began, whatever the load read or failed to read since.
TEST_F(KeyTable, AFailedReadAndATakeBackLeaveTheRecordHoldingTheRowThatItHeld)
{
    handle.set_cache_size(0); // so that only the row in the record is not read again
    const auto fail_to_load = [this](int id) {
        file.tool.execute("BEGIN EXCLUSIVE");
        const int held = load(id);
        EXPECT_EQ(file.error(), 5);
        file.tool.execute("COMMIT");
        return held;
    };
    load(5);
    EXPECT_EQ(fail_to_load(7), 50);
    add_one_in_file();
    EXPECT_EQ(load(5), 50);

    handle.save();
    EXPECT_EQ(load(9), 91);
    EXPECT_EQ(fail_to_load(7), 91);
    add_one_in_file();
    EXPECT_EQ(load(9), 91);
    // The file holds 52 for row 5 by now, so the 50 that the next load gives comes from the record
    // that was put back.
    handle.restore();
    EXPECT_EQ(handle.data().id, 50);
    EXPECT_EQ(load(5), 50);

    handle.save();
    EXPECT_EQ(fail_to_load(7), 50);
    handle.restore();
    add_one_in_file();
    EXPECT_EQ(load(5), 50);
    EXPECT_EQ(load(9), 93);
}

TEST_F(KeyTable, AfterAPreloadTheFileIsNotNeeded)
{
    file.tool.execute("INSERT INTO db_Sensor VALUES (5, 55)");
    handle.loadAll(file.sql);
    // With the connection closed, the loads below can be answered from memory alone.
    sqlhandle::closeDB(file.sql);

    EXPECT_EQ(load(1), 55) << "the last row stands in for a missing one";
    EXPECT_EQ(load(7), 70);
    EXPECT_EQ(load(5), 55) << "of two rows with one ID the later wins";
}

// Names are compared with their case. The first answer sticks for loading: hasTable finds the
// right name later, yet neither load nor loadAll reads the table.
TEST_F(KeyTable, ATableMissingAtFirstUseIsNeverRead)
{
    EXPECT_FALSE(handle.hasTable({"DB_SENSOR"}));
    EXPECT_EQ(load(5), 0);
    EXPECT_TRUE(handle.hasTable({"db_Sensor"}));
    handle.loadAll(file.sql);
    EXPECT_EQ(load(5), 0);
}

TEST_F(KeyTable, WithoutItsIdColumnEveryLoadGivesTheLastRow)
{
    file.tool.execute("ALTER TABLE db_Sensor RENAME db_SensorID TO other");
    EXPECT_EQ(load(5), 90);
    add_one_in_file();
    // The file holds 91 by now, so the row from the first load also serves an ID not asked for
    // before.
    EXPECT_EQ(load(7), 90);
}

TEST_F(KeyTable, BothKindsOfLoadGoThroughTheDecoder)
{
    // The decoder works on the column's text before it becomes a number: "50" turns into "-50".
    handle.decoder = [](const std::string& in, std::string& out) { out = "-" + in; };
    EXPECT_EQ(load(5), -50);
    handle.loadAll(file.sql);
    EXPECT_EQ(load(7), -70);
}

TEST_F(KeyTable, ABlankNumberKeepsThePreviousValue)
{
    file.tool.execute("INSERT INTO db_Sensor VALUES (1, NULL), (2, ' ')");
    load(5);
    EXPECT_EQ(load(1), 50);
    EXPECT_EQ(load(2), 50);
}

TEST(GroupTable, ABlobChangesOnlyAsMuchOfItsRecordAsItCovers)
{
    // The table lacks the column hwparamtbl altogether.
    const TableFile file("CREATE TABLE awb_grouphwstat_Param (awb_grouphwstat_ParamID, hwconfig, hwparam);"
                         "INSERT INTO awb_grouphwstat_Param VALUES (1, x'000000000000000003', x'0102030405060708ff'),"
                         "(2, NULL, x'aa'), (3, x'', NULL);");
    DataHandle<config::awb_grouphwstat_Param> handle;
    // A reference into the handle, so it shows what each later load leaves there.
    const config::awb_grouphwstat_Param& group = handle.data();

    handle.load(file.sql, 1);
    EXPECT_EQ(file.error(), 0);
    EXPECT_EQ(group.hwparam.value, 0x04030201);
    EXPECT_EQ(group.hwparamtbl.enable, 0) << "a long blob must not spill into the next record";

    handle.load(file.sql, 2);
    handle.load(file.sql, 3);
    // Row 2 replaces the lowest byte, 01 by aa, and the NULL of row 3 changes nothing. hwconfig
    // likewise outlasts a NULL and an empty blob.
    EXPECT_EQ(group.hwparam.value, 0x040302aa);
    EXPECT_EQ(group.hwconfig.low_threshold[0], 3);
}

TEST(Bindings, ASetIsReplacedWholeAndSavedInOrder)
{
    std::set<int> values{8};
    const Pointer binding = bind_set(values);
    binding.load("10 3 -2 3");
    EXPECT_THAT(values, ElementsAre(-2, 3, 10));

    std::string text = "old";
    binding.save(text);
    EXPECT_EQ(text, "-2 3 10");

    // Blank text empties a set, whereas a blank number keeps its value.
    binding.load(" ");
    EXPECT_THAT(values, IsEmpty());
}

} // namespace
} // namespace tunevault
