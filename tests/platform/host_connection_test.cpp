#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "platform/store/sql_handle.h"
#include "support/environment.h"

namespace tunevault {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

/// A tool in another process that holds `path` with a write-ahead log, having added lamp 2 to it, until it goes.
class OtherProcessWriter {
public:
    explicit OtherProcessWriter(const std::string& path)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        child_ = fork();
        if (child_ == 0) {
            sqlite3* tool = nullptr;
            sqlite3_open(path.c_str(), &tool);
            const int code = sqlite3_exec(tool, "INSERT INTO lamp VALUES (2)", nullptr, nullptr, nullptr);
            const char answer = code == SQLITE_OK ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        char answer = 0;
        EXPECT_EQ(read(ready[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y');
        close(ready[0]);
        close(ready[1]);
    }
    ~OtherProcessWriter()
    {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    OtherProcessWriter(const OtherProcessWriter&) = delete;
    OtherProcessWriter& operator=(const OtherProcessWriter&) = delete;

private:
    pid_t child_ = -1;
};

int run(sqlite3* connection, const char* statements)
{
    return sqlite3_exec(connection, statements, nullptr, nullptr, nullptr);
}

// The host process may hold a tuning file itself, as a tool would. A connection of the host that first reads the
// file while a load reads it through a writer's log must still be able to write it, during the load and after.
TEST(HostConnection, CanWriteAFileThatItFirstReadWhileALoadReadItThroughTheLog)
{
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    sqlite3* host = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &host), SQLITE_OK);
    ASSERT_EQ(run(host, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)"),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_close(host), SQLITE_OK);
    const OtherProcessWriter writer(path);

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    ASSERT_EQ(sqlite3_open(path.c_str(), &host), SQLITE_OK);
    sqlite3_busy_timeout(host, 1000);
    {
        const ReadScope load(sql);
        EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1, 2));
        EXPECT_EQ(run(host, "SELECT count(*) FROM lamp"), SQLITE_OK);
    }
    sqlhandle::deallocate(&sql);
    EXPECT_EQ(run(host, "INSERT INTO lamp VALUES (3)"), SQLITE_OK) << sqlite3_errmsg(host);
    EXPECT_EQ(sqlite3_close(host), SQLITE_OK);
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

// A tool that has opened a file kept with a write-ahead log and read it, without writing, leaves an empty log and
// an index beside it for as long as it holds the file: the file has not changed, and a load reads it.
TEST(HostConnection, ALoadReadsAFileThatAToolHoldsWithAnEmptyLog)
{
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(run(tool, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)"),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_close(tool), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(run(tool, "SELECT count(*) FROM lamp"), SQLITE_OK);
    ASSERT_EQ(std::filesystem::file_size(path + "-wal"), 0u);

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1));
    EXPECT_EQ(sqlhandle::getErrCode(sql), 0) << sqlhandle::getErrMsg(sql);
    sqlhandle::deallocate(&sql);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

// A tool that stopped dead after taking its log into the file with wal_checkpoint(TRUNCATE) leaves the same empty
// log and its index, for good: the file has not changed since, and a load reads it.
TEST(HostConnection, ALoadReadsAFileWhoseEmptyLogADeadToolLeft)
{
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    const pid_t tool = fork();
    if (tool == 0) {
        sqlite3* connection = nullptr;
        sqlite3_open(path.c_str(), &connection);
        run(connection, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1);"
                        "PRAGMA wal_checkpoint(TRUNCATE)");
        _exit(0); // without closing
    }
    waitpid(tool, nullptr, 0);
    ASSERT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    ASSERT_TRUE(std::filesystem::exists(path + "-shm"));

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1));
    EXPECT_EQ(sqlhandle::getErrCode(sql), 0) << sqlhandle::getErrMsg(sql);
    sqlhandle::deallocate(&sql);
}

// An empty log without its index is a writer between making the one and the other: the read is taken as a change and
// made again. Should it stay so, the read fails with 5 and a line, and nothing is created beside the file.
TEST(HostConnection, AnEmptyLogWithoutItsIndexIsReadAgainAndTouchedNot)
{
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(run(tool, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)"),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_close(tool), SQLITE_OK);
    std::ofstream(path + "-wal").close();

    int opened = 0;
    setReadStepHook([&](ReadStep step, const std::string&) { opened += step == ReadStep::kOpening; });
    testing::internal::CaptureStderr();
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    const std::string log = testing::internal::GetCapturedStderr();
    setReadStepHook({});
    EXPECT_EQ(sqlhandle::getErrCode(sql), SQLITE_BUSY);
    EXPECT_EQ(opened, 3) << "tries";
    EXPECT_THAT(log, testing::HasSubstr("empty write-ahead log without its index"));
    sqlhandle::deallocate(&sql);
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);

    // Once the index is there, the file is read through both.
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(run(tool, "SELECT count(*) FROM lamp"), SQLITE_OK);
    sqlhandle::allocate(&sql, path);
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1));
    EXPECT_EQ(sqlhandle::getErrCode(sql), 0) << sqlhandle::getErrMsg(sql);
    sqlhandle::deallocate(&sql);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

// A tool's switch of the journal mode from a write-ahead log to DELETE needs the file to itself, and SQLite takes it
// without the busy handler: while a load is under way the switch fails at once with 5, and the tool tries again once
// the load is done. The other way the switch waits for the load, as a commit does.
TEST(HostConnection, AToolSwitchingTheJournalModeFailsOrWaitsWhileALoadIsUnderWay)
{
    struct Switch {
        const char* from;
        const char* to;
        int while_loading;
    };
    for (const auto& [from, to, while_loading] : {Switch{"WAL", "DELETE", SQLITE_BUSY}, Switch{"DELETE", "WAL", 0}}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const awb::test::TempDir folder;
        const std::string path = folder.path() / "lamps.db";
        sqlite3* tool = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
        ASSERT_EQ(
            run(tool, ("PRAGMA journal_mode = "s + from + "; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)")
                          .c_str()),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_close(tool), SQLITE_OK);

        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        const pid_t child = fork();
        if (child == 0) {
            const ReadScope load(sql);
            const bool read = sqlhandle::getIDs(sql, "lamp").size() == 1;
            usleep(300'000);
            _exit(read ? 0 : 1);
        }
        usleep(100'000); // the load is under way
        ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
        sqlite3_busy_timeout(tool, 2000);
        const auto start = std::chrono::steady_clock::now();
        const std::string change = "PRAGMA journal_mode = "s + to;
        EXPECT_EQ(run(tool, change.c_str()), while_loading) << sqlite3_errmsg(tool);
        if (while_loading != 0) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150))
                << "did not fail at once";
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(run(tool, change.c_str()), SQLITE_OK) << "once the load is done: " << sqlite3_errmsg(tool);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(tool, "PRAGMA journal_mode", -1, &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_STRCASEEQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), to);
        sqlite3_finalize(statement);
        EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
        sqlhandle::deallocate(&sql);
    }
}

} // namespace
} // namespace tunevault
