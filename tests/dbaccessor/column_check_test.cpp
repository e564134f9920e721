// The query of docs/check_columns.sql, which tells a tuner which columns of a file the camera will not read, run as
// the tuner runs it: through the sqlite3 shell, twice.
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "dbaccessor/modules.h"
#include "simulator/database.h"

namespace awb::test {
namespace {

using Lines = std::vector<std::string>;

/// The lines that `command` prints to standard output. It must exit 0.
Lines run(const std::string& command)
{
    // popen hands the command to sh, which gives the pipes, redirections and quotes in it their
    // meaning. Messages on standard error are not collected.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << command;
        return {};
    }
    std::string text;
    char buffer[4096];
    // Reads to the end before pclose, since a child that still writes to a closed pipe would be
    // killed and the exit status would tell of that instead.
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, read);
    // pclose waits for the command and gives its wait status. For a pipeline that is the status of
    // the last command in it.
    EXPECT_EQ(pclose(pipe), 0) << command;

    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// What the command of the docs prints for the file.
Lines check_columns(const std::string& path)
{
    // The path goes between single quotes in a shell command, and a quote of its own would end
    // them early.
    EXPECT_EQ(path.find('\''), std::string::npos);
    const std::string file = "'" + path + "'";
    // The query's output is itself SQL, which the second shell runs on the same file. With -bail
    // that shell stops at the first statement that fails and exits with an error, which run()
    // reports.
    return run("sqlite3 " + file + " < '" CHROMA_EQ_COLUMN_CHECK "' | sqlite3 -bail " + file);
}

/// A table's ID column and one column for each record.
template <class Slot>
std::size_t columns_of(const Slot&)
{
    return 1 + config::Layout<typename Slot::Group>::kMembers.size();
}

/// The last line, from the layouts of the code, for a file that holds every group table but `dropped`.
template <class Module>
std::string checked_line(std::string_view dropped = {})
{
    // The totals come from the layouts, so a group or member added to the code changes the
    // expected line without an edit here.
    std::size_t columns = 0;
    std::size_t tables = 0;
    std::apply(
        [&](const auto&... slot) {
            const auto count = [&](const auto& one) {
                // A dropped table takes away its columns and itself: one with three members lowers
                // the totals by 4 columns and 1 table.
                if (config::Layout<typename std::remove_cvref_t<decltype(one)>::Group>::kTableName == dropped)
                    return;
                columns += columns_of(one);
                ++tables;
            };
            (count(slot), ...);
        },
        Module::kGroups);
    return "checked " + std::to_string(columns) + " columns of " + std::to_string(tables) + " tables";
}

TEST(ColumnCheck, PassesTheFilesThatTheCameraReadsWhole)
{
    const sim::Database files(sim::sample_tuning());
    // A list of exactly one line also proves that no complaint comes before the summary.
    EXPECT_THAT(check_columns(files.awb_path()), testing::ElementsAre(checked_line<AwbModule>()));
    EXPECT_THAT(check_columns(files.sync_path()), testing::ElementsAre(checked_line<AwbSyncModule>()));
}

// The type of a value counts as well as its size: the integer 1000 has four digits, as many as
// algoversion has bytes, and is still reported. The spliced pwb keeps 4 bytes, puts in 2 and goes
// on from byte 7, so its size stays the same and it passes.
TEST(ColumnCheck, NamesEachTableAndColumnThatTheCameraWouldNotReadAsWritten)
{
    constexpr std::string_view kHdrTable = "awb_grouphdrwb_Param";
    // `lines` holds the complaints without the summary, and an empty one marks a change that the
    // query must let pass. A missing or renamed column still counts in the summary, so `dropped`
    // is set just for the case that drops a whole table.
    const struct {
        const char* fault;
        const char* statement;
        Lines lines;
        std::string_view dropped = {};
    } kCases[] = {
        {"renamed, with another case",
         "ALTER TABLE awb_groupnormal_Param RENAME COLUMN d65gain TO D65gain",
         {"awb_groupnormal_Param: no column d65gain, only D65gain in another case"}},
        {"in a table named with another case, which the camera reads all the same",
         "ALTER TABLE awb_groupnormal_Param RENAME TO renamed; ALTER TABLE renamed RENAME TO AWB_GroupNormal_Param; "
         "ALTER TABLE AWB_GroupNormal_Param RENAME COLUMN d65gain TO D65gain",
         {"awb_groupnormal_Param: no column d65gain, only D65gain in another case"}},
        {"a view in place of the table, named with another case, which the camera reads as a table",
         "ALTER TABLE awb_grouplite_Param RENAME TO lite; CREATE VIEW AWB_GROUPLITE_PARAM AS SELECT * FROM lite",
         {}},
        {"dropped", "ALTER TABLE awb_grouphdrwb_Param DROP COLUMN hdrp1", {"awb_grouphdrwb_Param: no column hdrp1"}},
        {"without its ID",
         "ALTER TABLE awb_groupaima_Param RENAME COLUMN awb_groupaima_ParamID TO id",
         {"awb_groupaima_Param: no column awb_groupaima_ParamID, so every parameter ID reads the last row"}},
        {"its ID named with another case, which the camera takes for none",
         "ALTER TABLE awb_groupnormal_Param RENAME COLUMN awb_groupnormal_ParamID TO AWB_GROUPNORMAL_PARAMID",
         {"awb_groupnormal_Param: no column awb_groupnormal_ParamID, only AWB_GROUPNORMAL_PARAMID in another case, so "
          "every parameter ID reads the last row"}},
        {"a whole table dropped", "DROP TABLE awb_grouphdrwb_Param", {"awb_grouphdrwb_Param: no table"}, kHdrTable},
        {"NULL",
         "UPDATE awb_groupnormal_Param SET chip = NULL",
         {"awb_groupnormal_Param row 1: chip of 12 bytes holds NULL"}},
        {"NULL in a second set, named by its parameter ID",
         "CREATE TEMP TABLE copy AS SELECT * FROM awb_groupnormal_Param; "
         "UPDATE copy SET awb_groupnormal_ParamID = 5, chip = NULL; "
         "INSERT INTO awb_groupnormal_Param SELECT * FROM copy",
         {"awb_groupnormal_Param row 5: chip of 12 bytes holds NULL"}},
        {"short",
         "UPDATE awb_groupnormal2_Param SET convergency = x'0a00'",
         {"awb_groupnormal2_Param row 1: convergency of 20 bytes holds blob of 2 bytes"}},
        {"long",
         "UPDATE awb_grouphwstat_Param SET hwparam = zeroblob(9)",
         {"awb_grouphwstat_Param row 1: hwparam of 8 bytes holds blob of 9 bytes"}},
        {"empty",
         "UPDATE awb_grouphwstat_Param SET hwparam = x''",
         {"awb_grouphwstat_Param row 1: hwparam of 8 bytes holds blob of 0 bytes"}},
        // Splicing makes text of the blob's bytes, which the camera reads as they stand.
        {"spliced, as text of the record's size",
         "UPDATE awb_groupnormal_Param SET pwb = substr(pwb, 1, 4) || x'bb02' || substr(pwb, 7)",
         {}},
        {"text of another size",
         "UPDATE awb_grouphwstat_Param SET hwparam = substr(hwparam, 1, 7) || ''",
         {"awb_grouphwstat_Param row 1: hwparam of 8 bytes holds text of 7 bytes"}},
        {"a number",
         "UPDATE awb_groupalgoselector_Param SET algoversion = 1",
         {"awb_groupalgoselector_Param row 1: algoversion of 4 bytes holds integer of 1 bytes"}},
        {"a number whose decimal text has the record's size",
         "UPDATE awb_groupalgoselector_Param SET algoversion = 1000",
         {"awb_groupalgoselector_Param row 1: algoversion of 4 bytes holds integer of 4 bytes"}},
    };
    for (const auto& [fault, statement, lines, dropped] : kCases) {
        // Each case starts from a fresh file, so that one fault cannot show up in the next. The
        // temporary that runs the statement is gone before the shells open the file.
        const sim::Database files(sim::sample_tuning());
        sim::SqliteFile(files.awb_path()).execute(statement);
        Lines expected = lines;
        expected.push_back(checked_line<AwbModule>(dropped));
        EXPECT_THAT(check_columns(files.awb_path()), testing::ElementsAreArray(expected)) << fault;
    }
}

TEST(ColumnCheck, NamesAFileThatHoldsNoGroupTable)
{
    const sim::Database files(sim::sample_tuning());
    // With this table gone the query finds no group table in the sync file. It then prints one
    // line for the whole file instead of one for each missing table.
    sim::SqliteFile(files.sync_path()).execute("DROP TABLE awbsync_groupnormal_Param");
    for (const std::string& path : {files.map_path(), files.sync_path()})
        EXPECT_THAT(check_columns(path),
                    testing::ElementsAre("no group table of the AWB or the sync file", "checked 0 columns of 0 tables"))
            << path;
}

// The camera gets a text of a UTF-16 file as UTF-8, which has other bytes.
TEST(ColumnCheck, NamesTextInAFileOfAnotherEncoding)
{
    const sim::Database files(sim::sample_tuning());
    const std::string& path = files.awb_path();
    const std::string copy = path + ".utf16";
    run("(echo \"PRAGMA encoding = 'UTF-16le';\"; sqlite3 '" + path + "' .dump) | sqlite3 -bail '" + copy + "'");
    // The || makes text of 4 bytes kept and 4 added, which is the record's size of 8, so the
    // encoding alone is the reason for the complaint.
    sim::SqliteFile(copy).execute("UPDATE awb_grouphwstat_Param SET hwparam = substr(hwparam, 1, 4) || x'01000000'");
    EXPECT_THAT(check_columns(copy),
                testing::ElementsAre("awb_grouphwstat_Param row 1: hwparam of 8 bytes holds text of 8 bytes in a "
                                     "UTF-16le file",
                                     checked_line<AwbModule>()));
}

} // namespace
} // namespace awb::test
