#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

/// Lamps and tones, each table on pages of its own, kept with a write-ahead log that no tool holds, and an empty
/// log without its index beside it, as a writer leaves it between making the one and the other, or a dead one for
/// good.
std::string file_with_an_empty_log_alone(const std::filesystem::path& folder)
{
    const std::string path = folder / "lamps.db";
    sqlite3* tool = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    EXPECT_EQ(run(tool, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1);"
                        "CREATE TABLE tone (toneID); INSERT INTO tone VALUES (1)"),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
    std::ofstream(path + "-wal").close();
    return path;
}

std::vector<int> ids(SQLHandle* sql, const char* table)
{
    return sqlhandle::getIDs(sql, table);
}

// An empty log holds nothing to read: without its index, the file is read alone, at once, and nothing is created
// beside it.
TEST(HostConnection, AFileWithAnEmptyLogWithoutItsIndexIsReadAloneAndTouchedNot)
{
    const awb::test::TempDir folder;
    const std::string path = file_with_an_empty_log_alone(folder.path());
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_EQ(sqlhandle::getErrCode(sql), 0) << sqlhandle::getErrMsg(sql);
    EXPECT_THAT(ids(sql, "lamp"), ElementsAre(1));
    EXPECT_EQ(sqlhandle::getErrCode(sql), 0) << sqlhandle::getErrMsg(sql);
    sqlhandle::deallocate(&sql);
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
}

// A live writer goes on to make the index, commits to both tables and takes its log into the file, all while a read
// holds the file alone under its shared lock, which keeps no such writer out. Its clock may leave the file's time
// as it was; the index that is now beside the file still says that the file may have changed, and the read is made
// again, through the log.
TEST(HostConnection, AWriterThatMakesItsIndexUnderAReadOfTheFileAloneIsAChange)
{
    const awb::test::TempDir folder;
    const std::string path = file_with_an_empty_log_alone(folder.path());
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    sqlite3* tool = nullptr;
    std::vector<int> lamps;
    std::vector<int> tones;
    bool written = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const ReadScope scope(sql);
        lamps = ids(sql, "lamp");
        if (!written) {
            written = true;
            struct stat before {};
            ASSERT_EQ(stat(path.c_str(), &before), 0);
            ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
            ASSERT_EQ(run(tool, "BEGIN; INSERT INTO lamp VALUES (2); INSERT INTO tone VALUES (2); COMMIT;"
                                "PRAGMA wal_checkpoint"),
                      SQLITE_OK);
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        tones = ids(sql, "tone");
        if (!scope.changed())
            break;
    }
    EXPECT_EQ(lamps, tones) << "lamps from before the writer's commit, tones from after it, or the other way";
    EXPECT_THAT(tones, ElementsAre(1, 2));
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

namespace tunevault {
namespace {

/// SQLite's shared cache, which the host switches on for the whole process, for as long as it lives.
struct HostsSharedCache {
    HostsSharedCache() { sqlite3_enable_shared_cache(1); }
    ~HostsSharedCache() { sqlite3_enable_shared_cache(0); }
    HostsSharedCache(const HostsSharedCache&) = delete;
    HostsSharedCache& operator=(const HostsSharedCache&) = delete;
};

/// A database at `path` with `lamps` in its table `lamp`, written by a tool.
void write_lamps(const std::string& path, const char* lamps)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    EXPECT_EQ(run(tool, ("CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES "s + lamps).c_str()), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

// With the host's shared cache on, connections to one path would share one file: a load that opens the new file that
// a tool has renamed over the old, while another load still holds the old, would read the old and judge it by what
// the other found. Each load has the file that it opened.
TEST(HostConnection, EachLoadReadsTheFileThatItOpenedWhateverCacheTheHostShares)
{
    const HostsSharedCache shared;
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    write_lamps(path, "(1), (2)");
    SQLHandle* holding = nullptr;
    sqlhandle::allocate(&holding, path);
    SQLHandle* next = nullptr;
    {
        const ReadScope hold(holding);
        ASSERT_THAT(ids(holding, "lamp"), ElementsAre(1, 2));

        write_lamps(path + ".new", "(3)");
        std::filesystem::rename(path + ".new", path);
        sqlhandle::allocate(&next, path);
        EXPECT_THAT(sqlhandle::getTableNames(next), ElementsAre("lamp"));
        EXPECT_THAT(ids(next, "lamp"), ElementsAre(3));
        EXPECT_EQ(sqlhandle::getErrCode(next), 0) << sqlhandle::getErrMsg(next);
        EXPECT_THAT(ids(holding, "lamp"), ElementsAre(1, 2))
            << "the first load no longer reads the file that it opened";
    }
    sqlhandle::deallocate(&next);
    sqlhandle::deallocate(&holding);
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

constexpr char kHostVfs[] = "host";
sqlite3_vfs* unix_vfs = nullptr;
const char* host_file = nullptr;
int host_reads = 0;

/// As the host's VFS sets a system call of the VFS that it works through, a thread of the host may be in SQLite:
/// this one opens the host's own file right after, and reads it.
int set_and_read(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    const int code = unix_vfs->xSetSystemCall(unix_vfs, name, call);
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(host_file, &own, SQLITE_OPEN_READONLY, kHostVfs) == SQLITE_OK &&
        run(own, "SELECT count(*) FROM lamp") == SQLITE_OK)
        ++host_reads;
    sqlite3_close(own);
    return code;
}

/// Loads the lamps of `path` first in this process, with the host's VFS as the default, and answers 0 when the load
/// read them and the host read its file `own` meanwhile.
int load_first_while_the_host_reads(const std::string& own, const std::string& path)
{
    unix_vfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs host = *unix_vfs;
    host.zName = kHostVfs;
    host.pNext = nullptr;
    host.xSetSystemCall = set_and_read;
    sqlite3_vfs_register(&host, 1);
    host_file = own.c_str();

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    const bool loaded = ids(sql, "lamp") == std::vector<int>{1, 2};
    sqlhandle::deallocate(&sql);
    std::fprintf(stderr, "the host read its file %d times, the load %s its lamps\n", host_reads,
                 loaded ? "read" : "did not read");
    return loaded && host_reads > 0 ? 0 : 1;
}

// The first load watches system calls that every connection of the process goes through, a thread of the host's
// among them, which may find a watch in place at any moment after it is set: it goes on as it would without it. The
// host here has a VFS of its own as the default, which works through the default unix VFS and reads its own file as
// each call is set. Only the first load of a process sets the calls, hence a process of its own.
TEST(HostConnection, AHostThreadInSQLiteAsTheFirstLoadSetsItsWatchesGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const awb::test::TempDir folder;
    const std::string own = folder.path() / "own.db";
    const std::string path = folder.path() / "lamps.db";
    write_lamps(own, "(7)");
    write_lamps(path, "(1), (2)");
    EXPECT_EXIT(std::exit(load_first_while_the_host_reads(own, path)), testing::ExitedWithCode(0), "read its lamps");
}

/// The name under which a copy of the library registers its VFS first; a later copy finds it taken.
constexpr char kStoreVfs[] = "tunevault-read-only";
sqlite3_vfs* other_copys_base = nullptr;
int other_copys_opens = 0;

int open_as_another_copy(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags)
{
    ++other_copys_opens;
    return other_copys_base->xOpen(other_copys_base, name, file, flags, out_flags);
}

/// Loads the lamps of `path` first in this process, which has a VFS under the store's name already, as a copy of the
/// library loaded under another file name has it; then opens `path` through that VFS, as that copy does. Answers 0
/// when the load read its lamps through a VFS of its own, and the other copy's open went through the other copy's.
int load_beside_another_copy(const std::string& path)
{
    other_copys_base = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs other_copy = *other_copys_base;
    other_copy.zName = kStoreVfs;
    other_copy.pNext = nullptr;
    other_copy.xOpen = open_as_another_copy;
    sqlite3_vfs_register(&other_copy, 0);

    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    const bool loaded = ids(sql, "lamp") == std::vector<int>{1, 2};
    sqlhandle::deallocate(&sql);
    const int opens_by_the_load = other_copys_opens;

    sqlite3* connection = nullptr;
    const bool other_read = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, kStoreVfs) == SQLITE_OK &&
                            run(connection, "SELECT count(*) FROM lamp") == SQLITE_OK;
    sqlite3_close(connection);
    std::fprintf(stderr, "the load %s its lamps and opened %d files through the other copy's VFS, which opened %d\n",
                 loaded ? "read" : "did not read", opens_by_the_load, other_copys_opens - opens_by_the_load);
    return loaded && opens_by_the_load == 0 && other_read && other_copys_opens > 0 ? 0 : 1;
}

// SQLite takes one VFS for a name, and finds the one registered last. A copy of the library loaded under another file
// name, as a service that loads a copy for each session does, is a library of its own: its loads go through its own
// VFS, and those of the copy before it through that copy's, which checks what they read.
TEST(HostConnection, TwoCopiesOfTheLibraryEachLoadThroughTheirOwnVfs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    write_lamps(path, "(1), (2)");
    EXPECT_EXIT(std::exit(load_beside_another_copy(path)), testing::ExitedWithCode(0), "read its lamps");
}

} // namespace
} // namespace tunevault
