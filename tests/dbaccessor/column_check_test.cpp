// The query of docs/check_columns.sql, which tells a tuner which columns of a file the camera will not read.
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/modules.h"
#include "simulator/database.h"

namespace awb::test {
namespace {

using Lines = std::vector<std::string>;

/// The first column of each row that `statements` give.
Lines query(sqlite3* file, const std::string& statements)
{
    Lines lines;
    const auto collect = [](void* out, int, char** values, char**) {
        static_cast<Lines*>(out)->emplace_back(values[0] ? values[0] : "");
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(file, statements.c_str(), collect, &lines, &error) != SQLITE_OK) {
        ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    return lines;
}

/// What the shell prints when the check's output is run on the file again.
Lines check_columns(const std::string& path)
{
    std::ifstream script(CHROMA_EQ_COLUMN_CHECK);
    std::stringstream text;
    text << script.rdbuf();
    sqlite3* file = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    Lines printed;
    for (const std::string& statement : query(file, text.str())) {
        const Lines lines = query(file, statement);
        printed.insert(printed.end(), lines.begin(), lines.end());
    }
    sqlite3_close(file);
    return printed;
}

/// A table's ID column and one column for each record.
template <class Slot>
std::size_t columns_of(const Slot&)
{
    return 1 + config::Layout<typename Slot::Group>::kMembers.size();
}

/// The last line, from the layouts of the code.
template <class Module>
std::string checked_line()
{
    const std::size_t columns =
        std::apply([](const auto&... slot) { return (columns_of(slot) + ...); }, Module::kGroups);
    return "checked " + std::to_string(columns) + " columns of " +
           std::to_string(std::tuple_size_v<decltype(Module::kGroups)>) + " tables";
}

TEST(ColumnCheck, PassesTheFilesThatTheCameraReadsWhole)
{
    const sim::Database files(sim::sample_tuning());
    EXPECT_THAT(check_columns(files.awb_path()), testing::ElementsAre(checked_line<AwbModule>()));
    EXPECT_THAT(check_columns(files.sync_path()), testing::ElementsAre(checked_line<AwbSyncModule>()));
    EXPECT_THAT(check_columns(files.map_path()), testing::ElementsAre("checked 0 columns of 0 tables"));
}

TEST(ColumnCheck, NamesEachColumnThatTheCameraWouldNotReadAsWritten)
{
    const std::tuple<const char*, const char*, const char*> kCases[] = {
        {"renamed, with another case", "ALTER TABLE awb_groupnormal_Param RENAME COLUMN d65gain TO D65gain",
         "awb_groupnormal_Param: no column d65gain"},
        {"in a table named with another case, which the camera reads all the same",
         "ALTER TABLE awb_groupnormal_Param RENAME TO renamed; ALTER TABLE renamed RENAME TO AWB_GroupNormal_Param; "
         "ALTER TABLE AWB_GroupNormal_Param RENAME COLUMN d65gain TO D65gain",
         "awb_groupnormal_Param: no column d65gain"},
        {"dropped", "ALTER TABLE awb_grouphdrwb_Param DROP COLUMN hdrp1", "awb_grouphdrwb_Param: no column hdrp1"},
        {"without its ID", "ALTER TABLE awb_groupaima_Param RENAME COLUMN awb_groupaima_ParamID TO id",
         "awb_groupaima_Param: no column awb_groupaima_ParamID"},
        {"NULL", "UPDATE awb_groupnormal_Param SET chip = NULL",
         "awb_groupnormal_Param row 1: chip of 12 bytes holds NULL"},
        {"short", "UPDATE awb_groupnormal2_Param SET convergency = x'0a00'",
         "awb_groupnormal2_Param row 1: convergency of 20 bytes holds blob of 2 bytes"},
        {"long", "UPDATE awb_grouphwstat_Param SET hwparam = zeroblob(9)",
         "awb_grouphwstat_Param row 1: hwparam of 8 bytes holds blob of 9 bytes"},
        {"a number", "UPDATE awb_groupalgoselector_Param SET algoversion = 1",
         "awb_groupalgoselector_Param row 1: algoversion of 4 bytes holds integer of 1 bytes"},
    };
    for (const auto& [fault, statement, line] : kCases) {
        const sim::Database files(sim::sample_tuning());
        sim::SqliteFile(files.awb_path()).execute(statement);
        EXPECT_THAT(check_columns(files.awb_path()), testing::ElementsAre(line, checked_line<AwbModule>())) << fault;
    }
}

} // namespace
} // namespace awb::test
