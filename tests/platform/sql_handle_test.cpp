#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <gmock/gmock.h>

#include "platform/store/sql_handle.h"
#include "support/environment.h"
#include "support/table_file.h"

namespace tunevault {
namespace {

using namespace std::string_literals;
using awb::test::TableFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kSqlError = 1;
constexpr int kCorrupt = 11;
constexpr int kCannotOpen = 14;
constexpr int kNotADatabase = 26;

constexpr const char* kLamps = "CREATE TABLE lamp (lampID, kind TEXT, data BLOB);"
                               "INSERT INTO lamp VALUES (10, 'led', x'000100'), (2, 'arc', NULL), (3, 'led', 7);";

int error_on_opening(const std::string& path)
{
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_NE(sql, nullptr);
    EXPECT_THAT(sqlhandle::getTableNames(sql), IsEmpty());
    const int code = sqlhandle::getErrCode(sql);
    sqlhandle::deallocate(&sql);
    EXPECT_EQ(sql, nullptr);
    return code;
}

TEST(SqlHandle, ReportsABadFileOnOpeningAndCreatesNone)
{
    const awb::test::TempDir folder;
    EXPECT_EQ(error_on_opening(folder.path() / "missing.db"), kCannotOpen);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    std::ofstream(folder.path() / "junk.db") << std::string(4096, 'x');
    EXPECT_EQ(error_on_opening(folder.path() / "junk.db"), kNotADatabase);

    const TableFile truncated(kLamps);
    std::filesystem::resize_file(truncated.path, 2000);
    EXPECT_EQ(error_on_opening(truncated.path), kCorrupt);
}

TEST(SqlHandle, NeverChangesTheFile)
{
    const TableFile file(kLamps);
    sqlhandle::execute(file.sql, "DELETE FROM lamp");
    EXPECT_THAT(sqlhandle::getErrMsg(file.sql), HasSubstr("readonly"));
    EXPECT_THAT(sqlhandle::getIDs(file.sql, "lamp"), ElementsAre(2, 3, 10));
}

/// A name that SQLite would take for part of a query.
constexpr const char* kWriteAheadName = "wal ?#%.db";

/// A file written with a write-ahead log, holding lamp 1, which no writer has open.
std::string write_ahead_file(const std::filesystem::path& folder)
{
    const std::string path = folder / kWriteAheadName;
    sim::SqliteFile(path).execute(
        "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1);");
    return path;
}

std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

std::vector<int> lamps_read(const std::string& path)
{
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    const std::vector<int> ids = sqlhandle::getIDs(sql, "lamp");
    sqlhandle::deallocate(&sql);
    return ids;
}

TEST(SqlHandle, ReadsAWriteAheadFileAndCreatesNothingBesideIt)
{
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    ASSERT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1));
    EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));
    sqlhandle::deallocate(&sql);
    EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));

    // What a writer has committed may still be in its log.
    sim::SqliteFile writer(path);
    writer.execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    const std::vector<std::string> writers_files = names_in(folder.path());
    EXPECT_THAT(writers_files, ElementsAre(kWriteAheadName, kWriteAheadName + "-shm"s, kWriteAheadName + "-wal"s));
    EXPECT_THAT(lamps_read(path), ElementsAre(1, 2));
    EXPECT_EQ(names_in(folder.path()), writers_files);
}

TEST(SqlHandle, ReadsAWriteAheadFileByEveryFormOfItsPath)
{
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    // Two slashes are what a root of "/" gives the default paths; SQLite reads a name after them as a host.
    const std::string forms[] = {"/" + path, "///" + path, std::filesystem::relative(path)};
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        EXPECT_THAT(lamps_read(form), ElementsAre(1));
        EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));
    }
}

TEST(SqlHandle, ReadsAWriteAheadFileBehindALinkThroughTheLogOfTheFileLinkedTo)
{
    namespace fs = std::filesystem;
    const awb::test::TempDir real;
    const awb::test::TempDir links;
    const std::string path = write_ahead_file(real.path());
    sim::SqliteFile writer(path);
    writer.execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    const std::vector<std::string> writers_files = names_in(real.path());
    ASSERT_THAT(writers_files, ElementsAre(kWriteAheadName, kWriteAheadName + "-shm"s, kWriteAheadName + "-wal"s));

    fs::create_symlink(path, links.path() / "file.db");
    fs::create_directory_symlink(real.path(), links.path() / "folder");
    for (const fs::path& linked : {links.path() / "file.db", links.path() / "folder" / kWriteAheadName}) {
        SCOPED_TRACE(linked);
        EXPECT_THAT(lamps_read(linked), ElementsAre(1, 2));
    }
    EXPECT_THAT(names_in(links.path()), ElementsAre("file.db", "folder"));
    EXPECT_EQ(names_in(real.path()), writers_files);
}

/// What a read of lamps gives, with its error code and what the store wrote to the system log.
struct LampRead {
    std::vector<int> ids;
    int error = 0;
    std::string log;
};

LampRead read_lamps_with_log(const std::string& path)
{
    testing::internal::CaptureStderr();
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    LampRead read{.ids = sqlhandle::getIDs(sql, "lamp"), .error = sqlhandle::getErrCode(sql)};
    sqlhandle::deallocate(&sql);
    read.log = testing::internal::GetCapturedStderr();
    return read;
}

TEST(SqlHandle, NeverReadsPastALogThatHasNoIndex)
{
    namespace fs = std::filesystem;
    constexpr int kBusy = 5;
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    // A writer in exclusive locking mode keeps the index of its log in memory, and the file locked.
    sim::SqliteFile writer(path);
    writer.execute("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    const std::vector<std::string> writers_files{kWriteAheadName, kWriteAheadName + "-wal"s};
    ASSERT_EQ(names_in(folder.path()), writers_files);

    // The same log, left by a writer that stopped before it was done.
    const awb::test::TempDir left;
    for (const std::string& name : writers_files)
        fs::copy_file(folder.path() / name, left.path() / name);

    const std::pair<fs::path, int> cases[] = {{folder.path(), kBusy}, {left.path(), kCannotOpen}};
    for (const auto& [where, error] : cases) {
        SCOPED_TRACE(where);
        const LampRead read = read_lamps_with_log(where / kWriteAheadName);
        EXPECT_EQ(read.error, error);
        EXPECT_THAT(read.ids, IsEmpty()) << "the rows of the file without lamp 2 of its log";
        EXPECT_THAT(read.log, HasSubstr("has a write-ahead log without its index"));
        EXPECT_EQ(names_in(where), writers_files);
    }
}

TEST(SqlHandle, ReadsAWriteAheadFileInAFolderThatCannotBeWritten)
{
    namespace fs = std::filesystem;
    enum ChildExit { kRead, kNotRead, kWritable, kUnreachable };
    constexpr uid_t kNobody = 65534;
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const pid_t child = fork();
    if (child == 0) {
        // Root writes into any folder, so the child gives up being root.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(kWritable);
        if (access(folder.path().c_str(), W_OK) == 0)
            _exit(kWritable);
        if (access(path.c_str(), R_OK) != 0)
            _exit(kUnreachable);
        _exit(lamps_read(path) == std::vector{1} ? kRead : kNotRead);
    }
    int status = -1;
    waitpid(child, &status, 0);
    fs::permissions(folder.path(), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == kWritable)
        GTEST_SKIP() << "this process cannot make a folder that it cannot write to";
    if (WEXITSTATUS(status) == kUnreachable)
        GTEST_SKIP() << "an unprivileged user cannot reach " << folder.path();
    EXPECT_EQ(WEXITSTATUS(status), kRead);
    EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));
}

TEST(SqlHandle, SelectsTheLastMatchingRow)
{
    const TableFile file(kLamps);
    const std::pair<WhereMap, std::string> cases[] = {
        {{{"lampID", "10"}}, "\0\1\0"s}, // the ID column has no type, so the value must be bound as an integer
        {{{"lampID", "2"}}, ""},
        {{{"kind", "led"}}, "7"},
        {{{"kind", "led"}, {"lampID", "10"}}, "\0\1\0"s},
        {{}, "7"},
        {{{"lampID", "4"}}, "untouched"},
        {{{"kind", "' OR '1' = '1"}}, "untouched"},
    };
    for (const auto& [where, data] : cases) {
        Row row{{"data", "untouched"}};
        EXPECT_EQ(sqlhandle::select(file.sql, "lamp", where, row, {}), 0);
        EXPECT_EQ(row["data"], data) << testing::PrintToString(where);
    }
}

TEST(SqlHandle, TakesAnyNameAsAnIdentifier)
{
    const TableFile file(R"(CREATE TABLE "a"" b;" ("a"" b;ID", "x, y"); INSERT INTO "a"" b;" VALUES (1, 5);)");
    const std::string table = sqlhandle::getTableNames(file.sql).at(0);
    EXPECT_THAT(sqlhandle::getColumnNames(file.sql, table), ElementsAre(table + "ID", "x, y"));

    Row row{{"x, y", ""}};
    sqlhandle::select(file.sql, table, {{table + "ID", "1"}}, row, {});
    EXPECT_EQ(row["x, y"], "5");

    Row missing{{"Version", ""}};
    EXPECT_EQ(sqlhandle::select(file.sql, table, {}, missing, {}), kSqlError);
    EXPECT_EQ(missing["Version"], "");
}

TEST(SqlHandle, KeepsAnErrorUntilTheNextRead)
{
    const TableFile file(kLamps);
    EXPECT_THAT(sqlhandle::execute(file.sql, "SELECT * FROM absent").rows, IsEmpty());

    ColumnTypes types;
    Names columns;
    updateColumnInfo(file.sql, "lamp", {}, {}, types, columns);
    updateColumnInfo(file.sql, "absent", {}, {}, types, columns);
    EXPECT_THAT(columns, ElementsAre("lampID", "kind", "data"));
    EXPECT_EQ(types["kind"], "TEXT");
    EXPECT_EQ(file.error(), kSqlError);

    EXPECT_EQ(sqlhandle::execute(file.sql, "SELECT * FROM lamp").rows.size(), 3u);
    EXPECT_EQ(file.error(), 0);
}

TEST(SqlHandle, KeepsTablesAndDateButReadsNothingOnceClosed)
{
    TableFile file("CREATE TABLE z (zID INTEGER PRIMARY KEY AUTOINCREMENT); CREATE TABLE a (aID);"
                   "INSERT INTO z VALUES (1);");
    const utimbuf billennium{1'000'000'000, 1'000'000'000};
    utime(file.path.c_str(), &billennium);
    sqlhandle::deallocate(&file.sql);
    sqlhandle::allocate(&file.sql, file.path);
    sqlhandle::closeDB(file.sql);

    EXPECT_THAT(sqlhandle::getTableNames(file.sql), ElementsAre("z", "a"));
    EXPECT_EQ(getDateModified(file.sql, {}), "2001-09-09 01:46:40");
    for (SQLHandle* sql : {file.sql, static_cast<SQLHandle*>(nullptr)}) {
        Row row{{"zID", "untouched"}};
        EXPECT_EQ(sqlhandle::select(sql, "z", {}, row, {}), 0);
        EXPECT_EQ(row["zID"], "untouched");
        EXPECT_THAT(sqlhandle::execute(sql, "SELECT * FROM z").rows, IsEmpty());
        EXPECT_EQ(sqlhandle::getErrCode(sql), 0);
    }
}

} // namespace
} // namespace tunevault
