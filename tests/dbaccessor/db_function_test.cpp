/*
 * Checks the db_ functions one by one, on small table files built from SQL text or on plain
 * vectors and strings. The tests share no state besides the two constant scripts below, which can
 * be joined to give a file both an info table and data tables. Several functions report bad input
 * by an empty result, a null pointer or a logged line, so the tests capture console output where
 * the line matters.
 */
#include <set>

#include <gmock/gmock.h>

#include "dbaccessor/db_Function.h"
#include "support/console.h"
#include "support/table_file.h"

namespace awb::test {
namespace {

using namespace std::string_literals;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Table a is listed twice on purpose: the later offset, 300, is the one that counts.
constexpr const char* kInfo = "CREATE TABLE info_TableInfo (tableName, idOffset);"
                              "INSERT INTO info_TableInfo VALUES ('a', 100), ('b', 200), ('a', 300);";
constexpr const char* kTables = "CREATE TABLE a (aID, Version); INSERT INTO a VALUES (1, 42), (2, NULL), (6, 7);"
                                "CREATE TABLE b (bID);";

TEST(DbFunction, TheFileVersionIsThatOfRowOneOfTheFirstDataTable)
{
    // The info table is passed over as no data table. A first table without a version gives 0 even
    // if a later one has a version, and the last name works only if it is quoted in the SQL.
    const std::pair<std::string, int> cases[] = {
        {kInfo + std::string(kTables), 42},
        {kInfo, 0},
        {"CREATE TABLE first (firstID);"s + kTables, 0},
        {R"(CREATE TABLE "x; --" ("x; --ID", Version); INSERT INTO "x; --" VALUES (1, 9);)", 9},
    };
    for (const auto& [statements, version] : cases)
        EXPECT_EQ(db_getBinVersion(TableFile(statements).sql), version) << statements;
    EXPECT_EQ(db_getVersion(), 21585);
}

TEST(DbFunction, PrintsARowsVersionBesideTheLibrarys)
{
    const TableFile file(kTables);
    std::string prefix;
    // Table b has no rows, hence Unknown. The empty prefix is replaced by the default, which is
    // also written back to the caller.
    EXPECT_EQ(console_output([&] { db_printVersion(file.sql, "b", {}, {}, prefix); }),
              "[ERROR][DBAccessor] VersionLib 21585 VersionBin Unknown\n");
    EXPECT_EQ(prefix, "[ERROR][DBAccessor]");

    // The prefix must be printed as it stands, not used as a format.
    prefix = "%s";
    EXPECT_EQ(console_output([&] {
                  db_printVersion(file.sql, "a", {{"aID", "6"}}, {}, prefix);
              }),
              "%s VersionLib 21585 VersionBin 7\n");
}

TEST(DbFunction, IdOffsetsAreZeroUnlessStated)
{
    EXPECT_THAT(db_getIdOffsets(TableFile(kInfo).sql, {"b", "c", "a"}), ElementsAre(200, 0, 300));
    EXPECT_THAT(db_getIdOffsets(TableFile(kTables).sql, {"a", "b"}), ElementsAre(0, 0));
    EXPECT_THAT(db_getIdOffsets(nullptr, {"a"}), IsEmpty());
}

TEST(DbFunction, DrawsEveryIdOfATableAndNoOther)
{
    const TableFile file(kTables);
    // An empty table gives ID 0. With three IDs in table a, 200 even draws miss one with a chance
    // of about 3 * (2/3)^200, which is negligible.
    const auto combinations = db_getRandomIds(file.sql, {"b", "a"}, 200);
    EXPECT_THAT(combinations, SizeIs(200));
    EXPECT_THAT(std::set(combinations.begin(), combinations.end()),
                ElementsAre(ElementsAre(0, 1), ElementsAre(0, 2), ElementsAre(0, 6)));
    EXPECT_THAT(db_getRandomIds(file.sql, {"a"}, -1), IsEmpty());
}

TEST(DbFunction, SplitsAndMergesIdsOnlyWhenBothHalvesFit)
{
    const std::vector ids{1, 2, 3, 4};
    // 2 + 1 fits in the four IDs and leaves the last one out; 2 + 3 does not fit, and a half of 0
    // is refused.
    const SplitIds halves = db_splitIds(ids, 2, 1);
    EXPECT_THAT(halves.first, ElementsAre(1, 2));
    EXPECT_THAT(halves.second, ElementsAre(3));
    EXPECT_THAT(db_splitIds(ids, 2, 0).first, IsEmpty());
    EXPECT_THAT(db_splitIds(ids, 2, 3).first, IsEmpty());

    std::vector merged(4, 0);
    // The second half holds one ID, not two, so nothing is written, not even the first half.
    db_mergeIds(merged, 2, 2, halves);
    EXPECT_THAT(merged, Each(0));
    db_mergeIds(merged, 2, 1, halves);
    EXPECT_THAT(merged, ElementsAre(1, 2, 3, 0));
}

TEST(DbFunction, FiltersNamesByPrefix)
{
    EXPECT_THAT(db_filterByPrefix({"awb_b", "awbsync_a", "aw", "AWB_c", "awb_a"}, "awb_"),
                ElementsAre("awb_b", "awb_a"));
}

TEST(DbFunction, WidensWholeRecordsAndNeverNarrows)
{
    std::string records = "aabbcc";
    EXPECT_EQ(db_adjustBinarySize(records, 3, 2), SHARE_SUCCESS);
    // 6 bytes are no whole number of 4-byte records, so the call fails and leaves them as they
    // were.
    EXPECT_THAT(console_output([&] { EXPECT_EQ(db_adjustBinarySize(records, 4, 5), SHARE_LOGIC_ERROR); }),
                HasSubstr("db_adjustBinarySize()->(LogicError): ((share::size(binary)%sizeSrc))"));
    EXPECT_EQ(db_adjustBinarySize(records, 2, 3), SHARE_SUCCESS);
    EXPECT_EQ(records, "aa\0bb\0cc\0"s);
}

TEST(DbFunction, FindsARecordOrFallsBackOnTheFirst)
{
    constexpr std::string_view kRecords = "aaaabbbbcccc";
    // Indexes count from 1, so 3 leads to offset (3 - 1) * 4 = 8. The result points into the
    // caller's bytes and is valid only as long as they are.
    const std::pair<int, int> offsets[] = {{1, 0}, {3, 8}, {0, 0}, {4, 0}, {-1, 0}};
    for (const auto& [index, offset] : offsets)
        EXPECT_EQ(db_loadDataFromBinary(kRecords, 4, 3, index), kRecords.data() + offset) << index;

    const std::string log = console_output([&] {
        EXPECT_EQ(db_loadDataFromBinary(kRecords, 5, 3, 1), nullptr);
        EXPECT_EQ(db_loadDataFromBinary(kRecords, 4, 0, 1), nullptr);
    });
    EXPECT_THAT(log, HasSubstr("((share::size(binary) % size))"));
    EXPECT_THAT(log, HasSubstr("(sizeDst <= 0)"));
}

} // namespace
} // namespace awb::test
