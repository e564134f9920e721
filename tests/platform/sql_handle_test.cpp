#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "platform/store/sql_handle.h"
#include "support/environment.h"
#include "support/in_place_write.h"
#include "support/read_step_hook.h"
#include "support/table_file.h"

namespace tunevault {
namespace {

using namespace std::string_literals;
using awb::test::StepHook;
using awb::test::TableFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kSqlError = 1;
constexpr int kCorrupt = 11;
constexpr int kCannotOpen = 14;
constexpr int kNotADatabase = 26;

/// The bytes that SQLite locks in a file, past its first gigabyte: one that a writer takes to keep new readers out,
/// and those that readers share and a writer takes whole for itself.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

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

/// Runs `statements` on `path` as a tool would, with a connection of its own that it closes.
void run_tool(const std::string& path, const std::string& statements)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    sqlite3_busy_timeout(tool, 1000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(tool, statements.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

/// Copies what lies in the folder of `path` to `folder`, as a writer that stopped dead would have left it.
void copy_folder_of(const std::string& path, const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
}

/// Each name in a folder with the size and a hash of what it holds, which change when a byte does.
std::vector<std::string> contents_of(const std::filesystem::path& folder)
{
    std::vector<std::string> contents;
    for (const std::string& name : names_in(folder)) {
        const std::string bytes = awb::test::read_file(folder / name);
        contents.push_back(name + ": " + std::to_string(bytes.size()) + " bytes, hash " +
                           std::to_string(std::hash<std::string>{}(bytes)));
    }
    return contents;
}

TEST(SqlHandle, SaysWhyAFileWithAWriterLeftInTheWayCannotBeRead)
{
    namespace fs = std::filesystem;
    constexpr int kBusy = 5;
    constexpr int kReadOnly = 8;
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    // A writer in exclusive locking mode keeps the index of its log in memory, and the file locked.
    sim::SqliteFile writer(path);
    writer.execute("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    ASSERT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName, kWriteAheadName + "-wal"s));

    // The same log, left by a writer that stopped before it was done.
    const awb::test::TempDir left;
    copy_folder_of(path, left.path());

    // A writer in the default journal mode that stopped in the middle of a commit, having written to the file.
    const awb::test::TempDir rolling;
    const awb::test::TempDir stopped;
    const std::string rolled = rolling.path() / kWriteAheadName;
    sqlite3* journalled = nullptr;
    sqlite3_open(rolled.c_str(), &journalled);
    sqlite3_exec(journalled,
                 "CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1); PRAGMA cache_size = 2; BEGIN;"
                 "INSERT INTO lamp WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                 "SELECT randomblob(3000) FROM n",
                 nullptr, nullptr, nullptr);
    copy_folder_of(rolled, stopped.path());
    sqlite3_close(journalled);
    ASSERT_THAT(names_in(stopped.path()), ElementsAre(kWriteAheadName, kWriteAheadName + "-journal"s));

    struct Case {
        fs::path folder;
        int error;
        const char* line;
    };
    const Case cases[] = {
        {folder.path(), kBusy, "held by a writer in exclusive locking mode"},
        {left.path(), kCannotOpen, "left by a writer that stopped before it was done"},
        {stopped.path(), kReadOnly, "opening the file once with a tool rolls it back"},
    };
    for (const auto& [where, error, line] : cases) {
        SCOPED_TRACE(where);
        const auto before = contents_of(where);
        const LampRead read = read_lamps_with_log(where / kWriteAheadName);
        EXPECT_EQ(read.error, error);
        EXPECT_THAT(read.ids, IsEmpty()) << "rows that a writer may have changed";
        EXPECT_THAT(read.log, HasSubstr(line));
        EXPECT_EQ(contents_of(where), before);
    }
}

TEST(SqlHandle, CreatesNothingWhenAWriterClosesAsTheFileIsOpened)
{
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    auto writer = std::make_unique<sim::SqliteFile>(path);
    writer->execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    ASSERT_EQ(names_in(folder.path()).size(), 3u);

    const StepHook hook([&](ReadStep step, const std::string&) {
        if (step == ReadStep::kOpening)
            writer.reset(); // its close takes its log into the file and deletes it and the index
    });
    EXPECT_THAT(lamps_read(path), ElementsAre(1, 2));
    EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));
}

TEST(SqlHandle, RefusesAFileTooShortForADatabaseAndKeepsTheLogBesideIt)
{
    namespace fs = std::filesystem;
    const awb::test::TempDir live;
    const std::string live_path = write_ahead_file(live.path());
    sim::SqliteFile writer(live_path);
    writer.execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");

    // The smallest page that a database can have is 512 bytes.
    for (const std::uintmax_t size : {0, 100, 511}) {
        SCOPED_TRACE(size);
        const awb::test::TempDir folder;
        const fs::path path = folder.path() / kWriteAheadName;
        fs::copy_file(live_path, path);
        fs::copy_file(live_path + "-wal", path.string() + "-wal");
        fs::resize_file(path, size);
        const auto before = contents_of(folder.path());
        EXPECT_EQ(error_on_opening(path), kNotADatabase);
        EXPECT_EQ(contents_of(folder.path()), before);
    }
}

/// Makes a FIFO, a folder or a device, as `kind` says, at `path`.
void make_odd(const std::filesystem::path& path, std::string_view kind)
{
    if (kind == "FIFO")
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else if (kind == "folder")
        std::filesystem::create_directory(path);
    else
        std::filesystem::create_symlink("/dev/null", path);
}

/// Reads the lamps of `path` in a child process, as a FIFO without a writer would hold an open for ever, and answers
/// whether the read came back within a second and is `expected`. The child prints the read.
bool read_in_child(const std::string& path, const std::function<bool(const LampRead&)>& expected)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        const auto start = std::chrono::steady_clock::now();
        const LampRead read = read_lamps_with_log(path);
        const bool prompt = std::chrono::steady_clock::now() - start < std::chrono::seconds(1);
        std::printf("code %d, %zu lamps: %s", read.error, read.ids.size(), read.log.c_str());
        std::fflush(stdout);
        _exit(prompt && expected(read) ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In place of the file, or where its journal would be: a tool told to open the file to roll the journal back would
// wait on a FIFO there for ever, so no such advice is given.
TEST(SqlHandle, RefusesAnythingButARegularFileAtOnce)
{
    const awb::test::TempDir folder;
    for (const bool as_journal : {false, true}) {
        for (const char* what : {"FIFO", "folder", "device"}) {
            const std::string path = folder.path() / (what + (as_journal ? " beside.db"s : ".db"s));
            SCOPED_TRACE(as_journal ? path + "-journal" : path);
            if (as_journal)
                run_tool(path, kLamps);
            make_odd(as_journal ? path + "-journal" : path, what);
            EXPECT_TRUE(read_in_child(path, [what = std::string(what)](const LampRead& read) {
                const bool said_what = read.log.find("is a " + what) != std::string::npos;
                const bool advised = read.log.find("with a tool") != std::string::npos;
                return read.error == kCannotOpen && read.ids.empty() && said_what && !advised;
            }));
        }
    }
}

// Without a log, SQLite does not use the log's index, so whatever stands where the index would be is never opened.
TEST(SqlHandle, ReadsAFileWithoutALogWhateverStandsWhereItsIndexWouldBe)
{
    for (const char* what : {"FIFO", "folder", "device"}) {
        SCOPED_TRACE(what);
        const awb::test::TempDir folder;
        const std::string path = write_ahead_file(folder.path());
        make_odd(path + "-shm", what);
        const std::vector<std::string> before = names_in(folder.path());
        EXPECT_TRUE(
            read_in_child(path, [](const LampRead& read) { return read.error == 0 && read.ids == std::vector{1}; }));
        EXPECT_EQ(names_in(folder.path()), before);
    }
}

TEST(SqlHandle, OpensANameThatReadsLikeAnAddressAsItself)
{
    const awb::test::TempDir folder;
    const awb::test::WorkingFolder inside(folder.path());
    run_tool("a.db", "CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)");
    run_tool("./file:a.db", "CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (7)");
    EXPECT_THAT(lamps_read("file:a.db"), ElementsAre(7)) << "in the default journal mode";

    sim::SqliteFile writer("./file:a.db");
    writer.execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (8)");
    EXPECT_THAT(lamps_read("file:a.db"), ElementsAre(7, 8)) << "through a live writer's log";
}

TEST(SqlHandle, HoldsNoLockBetweenCalls)
{
    const awb::test::TempDir folder;
    const std::string path = write_ahead_file(folder.path());
    auto writer = std::make_unique<sim::SqliteFile>(path);
    writer->execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1, 2));

    writer.reset();
    run_tool(path, "PRAGMA journal_mode = DELETE");
    EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName));
    EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1, 2));
    sqlhandle::deallocate(&sql);
}

/// Whether some process holds a read lock on `path` as SQLite takes it: on the bytes that follow the first byte of
/// the lock page at 1 GiB and the one after it. Another process asks, since a process does not see its own locks.
bool another_process_sees_a_read_lock(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0) {
        const int descriptor = open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kSharedFirst;
        lock.l_len = kSharedSize;
        _exit(descriptor >= 0 && fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type == F_RDLCK ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A tool in another process that committed lamp 2 with a write-ahead log and then closes the file last, as a run of
/// the shell for one edit does: it takes the file's exclusive lock, on the bytes that SQLite locks for it, and holds
/// it for `hold` before it goes on as a close does, taking its log into the file and deleting the log and its index.
/// With `index_gone`, it holds the lock with its index already deleted, as a close does while it deletes the log.
/// The tool is made once it holds the lock.
class ClosingTool {
public:
    ClosingTool(const std::string& path, std::chrono::milliseconds hold, bool index_gone = false)
    {
        int locked[2];
        EXPECT_EQ(pipe(locked), 0);
        child_ = fork();
        if (child_ == 0) {
            sqlite3* tool = nullptr;
            sqlite3_open(path.c_str(), &tool);
            sqlite3_exec(tool, "PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)", nullptr, nullptr, nullptr);
            const int descriptor = open(path.c_str(), O_RDWR);
            // Closing any descriptor of the file would drop the tool's own locks, so this one stays open.
            const bool exclusive = lock_for_writing(descriptor, kPendingByte, 1) &&
                                   lock_for_writing(descriptor, kSharedFirst, kSharedSize);
            if (index_gone)
                std::filesystem::remove(path + "-shm");
            (void)!write(locked[1], exclusive ? "x" : "-", 1);
            std::this_thread::sleep_for(hold);
            _exit(sqlite3_close(tool) == SQLITE_OK ? 0 : 1);
        }
        close(locked[1]);
        char answer = 0;
        EXPECT_EQ(read(locked[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'x') << "the tool could not lock the file";
        close(locked[0]);
    }
    ~ClosingTool() { waitpid(child_, nullptr, 0); }
    ClosingTool(const ClosingTool&) = delete;
    ClosingTool& operator=(const ClosingTool&) = delete;

private:
    static bool lock_for_writing(int descriptor, off_t start, off_t size)
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = size;
        return fcntl(descriptor, F_SETLK, &lock) == 0;
    }

    pid_t child_ = -1;
};

// A tool that closes the file last holds it while it takes its log in and deletes it, which may take longer than a
// lock is waited for, on a busy machine: a load that meets it waits until it is done and reads what it committed,
// also once the tool has deleted the index and is deleting the log, which is then alone beside the file.
TEST(SqlHandle, ALoadWaitsForAToolThatClosesTheFileLast)
{
    const std::pair<const char*, bool> closes[] = {{"taking its log into the file", false},
                                                   {"deleting its log, its index gone", true}};
    for (const auto& [name, index_gone] : closes) {
        SCOPED_TRACE(name);
        const awb::test::TempDir folder;
        const std::string path = write_ahead_file(folder.path());
        constexpr auto kHold = std::chrono::milliseconds(300);
        LampRead read;
        std::chrono::steady_clock::duration waited{};
        {
            const ClosingTool tool(path, kHold, index_gone);
            const auto start = std::chrono::steady_clock::now();
            read = read_lamps_with_log(path);
            waited = std::chrono::steady_clock::now() - start;
        }
        EXPECT_EQ(read.error, 0) << read.log;
        EXPECT_THAT(read.ids, ElementsAre(1, 2));
        EXPECT_GE(waited, kHold - std::chrono::milliseconds(20)) << "did not wait";
        EXPECT_THAT(names_in(folder.path()), ElementsAre(kWriteAheadName))
            << "the tool did not close as a last one does";
    }
}

// A tool in exclusive locking mode holds the lock until it closes the file: a load gives up in bounded time, whether
// the tool keeps the log's index to itself or made it before it took the mode.
TEST(SqlHandle, ALoadGivesUpOnAToolInExclusiveLockingModeInBoundedTime)
{
    constexpr int kBusy = 5;
    const std::pair<const char*, const char*> tools[] = {
        {"index kept to itself",
         "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)"},
        {"index made before", "PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2); PRAGMA locking_mode = EXCLUSIVE;"
                              "INSERT INTO lamp VALUES (3)"},
    };
    for (const auto& [name, statements] : tools) {
        SCOPED_TRACE(name);
        const awb::test::TempDir folder;
        const std::string path = write_ahead_file(folder.path());
        sim::SqliteFile writer(path);
        writer.execute(statements);
        const auto start = std::chrono::steady_clock::now();
        const LampRead read = read_lamps_with_log(path);
        EXPECT_EQ(read.error, kBusy);
        EXPECT_THAT(read.ids, IsEmpty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
}

TEST(SqlHandle, AScopeKeepsItsLockWhileTheSameFileIsOpenedAgain)
{
    const TableFile file(kLamps);
    {
        const ReadScope scope(file.sql);
        EXPECT_THAT(sqlhandle::getIDs(file.sql, "lamp"), ElementsAre(2, 3, 10));
        ASSERT_TRUE(another_process_sees_a_read_lock(file.path));
        // Closing any descriptor of the file, as looking at it with one would, drops every lock of the process on it.
        SQLHandle* other = nullptr;
        EXPECT_EQ(sqlhandle::allocate(&other, file.path), 0);
        sqlhandle::deallocate(&other);
        EXPECT_TRUE(another_process_sees_a_read_lock(file.path));
    }
    EXPECT_FALSE(another_process_sees_a_read_lock(file.path)) << "a lock held between calls";
}

TEST(SqlHandle, ReadsWhatAToolCommittedSinceTheLastRead)
{
    // Twelve thousand bytes take several pages, of which SQLite reads the first before the others.
    const std::string old_blob(12000, '\0');
    const std::string new_blob(12000, 'n');
    const char* const kNewBlob = "CAST(replace(hex(zeroblob(6000)), '0', 'n') AS BLOB)";
    const std::pair<const char*, std::string> changes[] = {
        {"an update", "UPDATE lamp SET data = "s + kNewBlob},
        {"a whole rewrite",
         "DROP TABLE lamp; CREATE TABLE lamp (lampID, data BLOB); INSERT INTO lamp VALUES (1, "s + kNewBlob + ")"},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const awb::test::TempDir folder;
        const std::string path = folder.path() / kWriteAheadName;
        run_tool(path, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID, data BLOB);"
                       "INSERT INTO lamp VALUES (1, zeroblob(12000))");
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        Row row{{"data", ""}};
        EXPECT_EQ(sqlhandle::select(sql, "lamp", {{"lampID", "1"}}, row, {}), 0);
        EXPECT_EQ(row["data"], old_blob);

        run_tool(path, "BEGIN; " + change + "; COMMIT");
        EXPECT_EQ(sqlhandle::select(sql, "lamp", {{"lampID", "1"}}, row, {}), 0);
        EXPECT_EQ(row["data"] == new_blob, true) << "the blob as the tool left it";
        sqlhandle::deallocate(&sql);
    }
}

/// The lamps and tones of one read, in one transaction.
struct LampsAndTones {
    std::vector<int> lamps;
    std::vector<int> tones;
    bool operator==(const LampsAndTones&) const = default;
};

// A copy onto the file takes no lock, and here keeps its size: only its time says that it changed. The two files hold
// the same tables on swapped pages, so that a read that takes the tables of one from the pages of the other gives
// rows of the wrong table, with no error. A read that meets the copy, from the moment its transaction reads the first
// page on, reads again, as a load does, and gives the rows of one file.
TEST(SqlHandle, ACopyOntoTheFileOfTheSameSizeIsNeverReadMixed)
{
    const std::string lamps_first = "CREATE TABLE lamp (lampID INTEGER PRIMARY KEY, note TEXT);"
                                    "CREATE TABLE tone (toneID INTEGER PRIMARY KEY, note TEXT);";
    const std::string tones_first = "CREATE TABLE tone (toneID INTEGER PRIMARY KEY, note TEXT);"
                                    "CREATE TABLE lamp (lampID INTEGER PRIMARY KEY, note TEXT);";
    const std::string rows = "INSERT INTO lamp VALUES (1, 'a'), (2, 'b'); INSERT INTO tone VALUES (7, 'c'), (8, 'd');";
    const std::string other_rows =
        "INSERT INTO lamp VALUES (3, 'a'), (4, 'b'); INSERT INTO tone VALUES (5, 'c'), (6, 'd');";
    const LampsAndTones before{{1, 2}, {7, 8}};
    const LampsAndTones after{{3, 4}, {5, 6}};

    for (const ReadStep moment : {ReadStep::kBegun, ReadStep::kBetweenReads}) {
        SCOPED_TRACE(moment == ReadStep::kBegun ? "once the first page is read" : "between two reads");
        const awb::test::TempDir folder;
        const std::string path = folder.path() / "lamps.db";
        const std::string copied = folder.path() / "copied.db";
        run_tool(path, lamps_first + rows);
        run_tool(copied, tones_first + other_rows);
        const std::string copy = awb::test::read_file(copied);
        ASSERT_EQ(copy.size(), std::filesystem::file_size(path));
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);

        bool written = false;
        const StepHook hook([&](ReadStep step, const std::string&) {
            if (step == moment && !written) {
                written = true;
                awb::test::write_in_place(path, copy, 0, true);
            }
        });
        LampsAndTones read;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const ReadScope scope(sql);
            read = {sqlhandle::getIDs(sql, "lamp"), sqlhandle::getIDs(sql, "tone")};
            if (!scope.changed())
                break;
        }
        sqlhandle::deallocate(&sql);
        ASSERT_TRUE(written);
        EXPECT_TRUE(read == before || read == after)
            << "lamps " << testing::PrintToString(read.lamps) << ", tones " << testing::PrintToString(read.tones);
    }
}

// While one read of this process holds the file, SQLite keeps the descriptor of another that ends rather than close
// it, which would drop the first one's lock, and gives it to the next read of the same file. That read judges a
// change by the file of that descriptor too: here the file is moved aside once it is locked, another is put at its
// path, and a copy is written onto the file moved aside between two reads.
TEST(SqlHandle, ACopyOntoTheFileIsSeenThroughADescriptorThatSQLiteKeptForIt)
{
    const std::string lamps_first = "CREATE TABLE lamp (lampID INTEGER PRIMARY KEY, note TEXT);"
                                    "CREATE TABLE tone (toneID INTEGER PRIMARY KEY, note TEXT);";
    const std::string tones_first = "CREATE TABLE tone (toneID INTEGER PRIMARY KEY, note TEXT);"
                                    "CREATE TABLE lamp (lampID INTEGER PRIMARY KEY, note TEXT);";
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    const std::string aside = folder.path() / "aside.db";
    const std::string replacement = folder.path() / "replacement.db";
    const std::string copied = folder.path() / "copied.db";
    run_tool(path, lamps_first + "INSERT INTO lamp VALUES (1, 'a'); INSERT INTO tone VALUES (7, 'c');");
    run_tool(replacement, lamps_first + "INSERT INTO lamp VALUES (2, 'a'); INSERT INTO tone VALUES (8, 'c');");
    run_tool(copied, tones_first + "INSERT INTO lamp VALUES (3, 'a'); INSERT INTO tone VALUES (9, 'c');");
    const std::string copy = awb::test::read_file(copied);
    ASSERT_EQ(copy.size(), std::filesystem::file_size(path));

    SQLHandle* holder = nullptr;
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&holder, path);
    sqlhandle::allocate(&sql, path); // its connection ended while the holder had none: SQLite closed its descriptor
    {
        const ReadScope held(holder);
        EXPECT_THAT(sqlhandle::getIDs(holder, "lamp"), ElementsAre(1));
        EXPECT_THAT(sqlhandle::getIDs(sql, "lamp"), ElementsAre(1)); // its descriptor is kept, as the holder has a lock

        bool moved = false;
        const StepHook hook([&](ReadStep step, const std::string&) {
            if (step == ReadStep::kBegun && !moved) {
                moved = true;
                std::filesystem::rename(path, aside);
                std::filesystem::rename(replacement, path);
            }
        });
        bool changed = false;
        std::vector<int> lamps;
        std::vector<int> tones;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const ReadScope scope(sql);
            lamps = sqlhandle::getIDs(sql, "lamp");
            if (attempt == 1)
                awb::test::write_in_place(aside, copy, 0, true);
            tones = sqlhandle::getIDs(sql, "tone");
            changed = changed || scope.changed();
            if (!scope.changed())
                break;
        }
        EXPECT_TRUE(moved);
        EXPECT_TRUE(changed) << "the copy went unseen";
        EXPECT_THAT(lamps, ElementsAre(2)) << "not all of the file now at the path";
        EXPECT_THAT(tones, ElementsAre(8)) << "not all of the file now at the path";
    }
    sqlhandle::deallocate(&sql);
    sqlhandle::deallocate(&holder);
}

TEST(SqlHandle, ReadsAWriteAheadFileInAFolderThatCannotBeWritten)
{
    namespace fs = std::filesystem;
    enum ChildExit { kRead, kNotRead, kWritable, kUnreachable };
    constexpr uid_t kNobody = 65534;
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kSearch = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const bool with_log : {false, true}) {
        SCOPED_TRACE(with_log ? "with its log and index" : "without a log");
        const awb::test::TempDir folder;
        const std::string path = write_ahead_file(folder.path());
        fs::permissions(path, kReadOnly);
        // This process, as root, writes the log and index whatever their modes are; the child cannot.
        std::optional<sim::SqliteFile> writer;
        if (with_log) {
            writer.emplace(path);
            writer->execute("PRAGMA journal_mode = WAL; INSERT INTO lamp VALUES (2)");
        }
        const std::vector<std::string> before = names_in(folder.path());
        fs::permissions(folder.path(), kReadOnly | kSearch);
        const std::vector expected = with_log ? std::vector{1, 2} : std::vector{1};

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
            _exit(lamps_read(path) == expected ? kRead : kNotRead);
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
        EXPECT_EQ(names_in(folder.path()), before);
    }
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
