#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "platform/store/sql_handle.h"
#include "support/environment.h"

namespace tunevault {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

void run_tool(const std::string& path, const std::string& statements)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(tool, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

/// Whether reading `path` in a child process comes back within a second; a child still blocked after three is ended.
bool read_comes_back(const std::string& path, const std::function<void()>& before_reading = {})
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(3);
        if (before_reading)
            before_reading();
        const auto start = std::chrono::steady_clock::now();
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        (void)sqlhandle::getIDs(sql, "lamp");
        sqlhandle::deallocate(&sql);
        _exit(std::chrono::steady_clock::now() - start < std::chrono::seconds(1) ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only regular files are opened, and nothing blocks a load: not a FIFO where the log or its index would be, nor one
// put in place of the file as it is opened.
TEST(OddNeighbour, AFifoBesideOrInPlaceOfTheFileNeverBlocksALoad)
{
    for (const char* fifo_as : {"-wal", "-shm", ""}) {
        SCOPED_TRACE("a FIFO at lamps.db"s + fifo_as);
        const awb::test::TempDir folder;
        const std::string path = folder.path() / "lamps.db";
        run_tool(path, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)");
        std::function<void()> before_reading;
        if (fifo_as == "-shm"s) {
            // A log to read, so that its index is looked for.
            run_tool(path, "PRAGMA journal_mode = DELETE");
            fs::copy_file(path, path + "-wal");
        }
        if (*fifo_as) {
            ASSERT_EQ(mkfifo((path + fifo_as).c_str(), 0600), 0);
        } else {
            ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
            before_reading = [&] {
                setReadStepHook([&](ReadStep step, const std::string&) {
                    if (step == ReadStep::kOpening)
                        fs::rename(folder.path() / "fifo", path);
                });
            };
        }
        EXPECT_TRUE(read_comes_back(path, before_reading));
    }
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

/// The error and the store's log of a read of `path`, made in a child process as `uid` (unchanged when negative).
std::pair<int, std::string> read_as(const std::string& path, int uid)
{
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (uid >= 0 && (setgid(uid) != 0 || setuid(uid) != 0))
            _exit(2);
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        const int error = sqlhandle::getErrCode(sql);
        sqlhandle::deallocate(&sql);
        _exit(error);
    }
    close(out[1]);
    std::string log;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        log.append(buffer, got);
    close(out[0]);
    int status = -1;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, log};
}

// A file that cannot be opened is refused with a line that says why, as every other case is: one that the camera's
// user may not read, and one whose path is longer than SQLite takes.
TEST(OddNeighbour, AFileThatCannotBeOpenedIsRefusedWithALineThatSaysWhy)
{
    constexpr int kCannotOpen = 14;
    constexpr int kNobody = 65534;
    const awb::test::TempDir folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string unreadable = folder.path() / "unreadable.db";
    run_tool(unreadable, "CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)");
    fs::permissions(unreadable, fs::perms::owner_read | fs::perms::owner_write);

    fs::path deep = folder.path();
    while (deep.string().size() < 520)
        deep /= std::string(50, 'd');
    fs::create_directories(deep);
    const std::string too_long = deep / "lamps.db";
    fs::copy_file(unreadable, too_long);

    const auto [unreadable_error, unreadable_log] = read_as(unreadable, kNobody);
    if (unreadable_error == 2)
        GTEST_SKIP() << "this process cannot read as another user";
    EXPECT_EQ(unreadable_error, kCannotOpen);
    EXPECT_THAT(unreadable_log, testing::HasSubstr(unreadable)) << "no line for a file that may not be read";

    const auto [long_error, long_log] = read_as(too_long, -1);
    EXPECT_EQ(long_error, kCannotOpen);
    EXPECT_THAT(long_log, testing::HasSubstr("lamps.db")) << "no line for a path of " << too_long.size() << " bytes";
}

// A log or its index that the camera's user may not read, as a tool run by another user leaves them: the read fails,
// and its line says which of the two it is and why. A log without its index that may not be read is not taken for
// one that a writer left to recover, with advice that would not help.
TEST(OddNeighbour, ALogOrIndexThatCannotBeReadIsRefusedWithALineThatSaysWhich)
{
    constexpr int kCannotOpen = 14;
    constexpr int kNobody = 65534;
    const std::pair<const char*, bool> cases[] = {{"-wal", false}, {"-shm", false}, {"-wal", true}};
    for (const auto& [unreadable, index_gone] : cases) {
        SCOPED_TRACE(unreadable + (index_gone ? ", its index gone"s : ""s));
        const awb::test::TempDir folder;
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const std::string path = folder.path() / "lamps.db";
        const pid_t writer = fork();
        if (writer == 0) {
            sqlite3* tool = nullptr;
            sqlite3_open(path.c_str(), &tool);
            sqlite3_exec(tool, "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)",
                         nullptr, nullptr, nullptr);
            _exit(0); // stops dead, without closing: its log and index stay
        }
        waitpid(writer, nullptr, 0);
        for (const std::string& name : {path, path + "-wal", path + "-shm"})
            fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
        fs::permissions(path + unreadable, fs::perms::owner_read | fs::perms::owner_write);
        if (index_gone)
            fs::remove(path + "-shm");

        const auto [error, log] = read_as(path, kNobody);
        if (error == 2)
            GTEST_SKIP() << "this process cannot read as another user";
        EXPECT_EQ(error, kCannotOpen);
        const std::string role = unreadable == "-wal"s ? "the write-ahead log " : "the index of the write-ahead log ";
        EXPECT_THAT(log, testing::HasSubstr(role + path + unreadable + " may not be read by this process (" +
                                            std::strerror(EACCES) + ")"));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("with a tool")));
    }
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

// A writer killed as it began a commit after truncating its log, having written the log's header and none of its
// frames, leaves a 32-byte log and an index that counts frames. Nobody holds that index, so SQLite builds it afresh
// from the log, which holds no commit: a load comes back at once with what the file held before that commit.
TEST(OddNeighbour, ALogLeftWithItsHeaderAloneNeverHoldsALoad)
{
    const awb::test::TempDir folder;
    const std::string path = folder.path() / "lamps.db";
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* tool = nullptr;
        sqlite3_open(path.c_str(), &tool);
        sqlite3_exec(tool,
                     "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1);"
                     "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO lamp VALUES (2);",
                     nullptr, nullptr, nullptr);
        fs::resize_file(path + "-wal", 32);
        _exit(0); // stops dead, without closing
    }
    waitpid(writer, nullptr, 0);
    ASSERT_EQ(fs::file_size(path + "-wal"), 32u);
    ASSERT_TRUE(fs::exists(path + "-shm"));

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t camera = fork();
    if (camera == 0) {
        alarm(60);
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        const bool before_the_commit = sqlhandle::getIDs(sql, "lamp") == std::vector<int>{1};
        const int error = sqlhandle::getErrCode(sql);
        sqlhandle::deallocate(&sql);
        _exit(error != 0 ? error : before_the_commit ? 0 : 100);
    }
    close(out[1]);
    std::string log;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        log.append(buffer, got);
    close(out[0]);
    int status = -1;
    waitpid(camera, &status, 0);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << "the load came back after " << seconds << " s, with code "
                            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << " (100: not lamp 1 alone), log: " << log;
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

/// What a child process printed, and how long it ran.
struct ChildRun {
    bool skipped = false; ///< the child could not give up being root
    int exit_code = -1;
    std::string output;
    double seconds = 0;
};

/// Runs `body` in a child process, and answers what it printed and the code that it answered.
ChildRun run_in_child(const std::function<int()>& body)
{
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        close(out[0]);
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int code = body();
        std::fflush(stdout);
        _exit(code);
    }
    close(out[1]);
    ChildRun run;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, got);
    close(out[0]);
    int status = -1;
    waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// Runs `body` as `run_in_child` does, as the user nobody, who must not be able to write `folder`.
ChildRun run_as_nobody(const fs::path& folder, const std::function<int()>& body)
{
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotBeNobody = 200;
    ChildRun run = run_in_child([&] {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            return kCannotBeNobody;
        if (access(folder.c_str(), W_OK) == 0 || access(folder.c_str(), X_OK) != 0)
            return kCannotBeNobody;
        return body();
    });
    run.skipped = run.exit_code == kCannotBeNobody;
    return run;
}

std::string lamps_and_error(SQLHandle* sql)
{
    std::string text = "lamps";
    for (const int lamp : sqlhandle::getIDs(sql, "lamp"))
        text += " " + std::to_string(lamp);
    return text + ", error " + std::to_string(sqlhandle::getErrCode(sql)) + "\n";
}

/// Prints the lamps of `path` and the error of reading them.
int print_lamps(const std::string& path)
{
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    std::fputs(lamps_and_error(sql).c_str(), stdout);
    sqlhandle::deallocate(&sql);
    return 0;
}

/// Leaves in `folder` the file of a writer killed after it took its log into the file, truncated the log and
/// committed lamp 2 to it, as `leave` then changes the log, and makes the folder one that others may read but not
/// write. Nobody holds the log's index any longer.
std::string leave_dead_writer(const fs::path& folder, const std::function<void(const std::string& log)>& leave)
{
    constexpr fs::perms kReadable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kSearchable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const std::string path = folder / "lamps.db";
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* tool = nullptr;
        sqlite3_open(path.c_str(), &tool);
        sqlite3_exec(tool,
                     "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1);"
                     "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO lamp VALUES (2);",
                     nullptr, nullptr, nullptr);
        leave(path + "-wal");
        _exit(0); // stops dead, without closing
    }
    waitpid(writer, nullptr, 0);
    EXPECT_TRUE(fs::exists(path + "-shm"));
    for (const auto& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), kReadable);
    fs::permissions(folder, fs::perms::owner_write | kReadable | kSearchable);
    return path;
}

/// Gives the folder back to its owner alone when it goes.
struct OwnFolderAgain {
    ~OwnFolderAgain() { fs::permissions(folder, fs::perms::owner_all); }
    const fs::path& folder;
};

// A dead writer's log and index in a folder that the camera cannot write: the camera may not build the index afresh,
// so SQLite builds one in memory from the log. A log that holds no frame reads as the file alone, at once, as it does
// where the index can be written (SQLite would otherwise try it again for ten seconds); a log that holds a commit
// reads with it.
TEST(OddNeighbour, ADeadWritersLogInAFolderThatCannotBeWrittenReadsAtOnce)
{
    const std::pair<const char*, std::function<void(const std::string&)>> logs[] = {
        {"lamps 1 2, error 0\n", [](const std::string&) {}},
        {"lamps 1, error 0\n", [](const std::string& log) { fs::resize_file(log, 32); }}, // its header alone
        {"lamps 1, error 0\n", [](const std::string& log) { std::ofstream(log) << std::string(4200, 'j'); }},
    };
    for (const auto& [read, leave] : logs) {
        SCOPED_TRACE(&leave - &logs[0].second);
        const awb::test::TempDir folder;
        const OwnFolderAgain owned{folder.path()};
        const std::string path = leave_dead_writer(folder.path(), leave);
        const ChildRun run = run_as_nobody(folder.path(), [&] { return print_lamps(path); });
        if (run.skipped)
            GTEST_SKIP() << "this process cannot read as a user who cannot write the folder";
        EXPECT_EQ(run.output, read);
        EXPECT_LT(run.seconds, 0.5) << "the read came back after " << run.seconds << " s";
    }
}

// Read as the file alone, the read holds the lock that keeps a writer who comes meanwhile from taking its log into
// the file: what it reads stays the state that it began with, and the next read sees the writer's commit.
TEST(OddNeighbour, AWriterWhoComesWhileADeadWritersEmptyLogIsReadChangesNothingUnderTheRead)
{
    const awb::test::TempDir folder;
    const OwnFolderAgain owned{folder.path()};
    const std::string path = leave_dead_writer(folder.path(), [](const std::string& log) { fs::resize_file(log, 32); });
    int began[2];
    int committed[2];
    ASSERT_EQ(pipe(began), 0);
    ASSERT_EQ(pipe(committed), 0);

    std::thread writer([&] {
        char signal = 0;
        if (read(began[0], &signal, 1) != 1)
            return; // the child did not read
        const std::string before = awb::test::read_file(path);
        sqlite3* tool = nullptr;
        sqlite3_open(path.c_str(), &tool);
        sqlite3_exec(tool, "INSERT INTO lamp VALUES (3); PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        EXPECT_TRUE(awb::test::read_file(path) == before) << "the file changed under the read";
        EXPECT_EQ(write(committed[1], "c", 1), 1);
        while (read(began[0], &signal, 1) > 0) {
        } // until the child is gone
        sqlite3_close(tool);
    });
    const ChildRun run = run_as_nobody(folder.path(), [&] {
        SQLHandle* sql = nullptr;
        sqlhandle::allocate(&sql, path);
        {
            const ReadScope scope(sql);
            std::fputs(lamps_and_error(sql).c_str(), stdout);
            (void)!write(began[1], "b", 1);
            char signal = 0;
            (void)!read(committed[0], &signal, 1);
            std::fputs(lamps_and_error(sql).c_str(), stdout);
        }
        std::fputs(lamps_and_error(sql).c_str(), stdout);
        sqlhandle::deallocate(&sql);
        return 0;
    });
    close(began[1]);
    writer.join();
    for (const int end : {began[0], committed[0], committed[1]})
        close(end);
    if (run.skipped)
        GTEST_SKIP() << "this process cannot read as a user who cannot write the folder";
    EXPECT_EQ(run.output, "lamps 1, error 0\nlamps 1, error 0\nlamps 1 3, error 0\n");
}

} // namespace
} // namespace tunevault

namespace tunevault {
namespace {

/// Loads the lamps of `path`, and answers 0 where it read some, the load's error otherwise.
int load_lamps(const std::string& path)
{
    SQLHandle* sql = nullptr;
    sqlhandle::allocate(&sql, path);
    const int error = sqlhandle::getIDs(sql, "lamp").empty() ? sqlhandle::getErrCode(sql) : 0;
    sqlhandle::deallocate(&sql);
    return error;
}

// SQLite opens the file, and then its log or its journal where one is there, each right after the store has looked
// at its name: a FIFO renamed into place in between is refused as one found at the look is, and blocks nothing.
TEST(OddNeighbour, AFifoPutInPlaceAsSQLiteOpensAFileIsRefusedAtOnce)
{
    constexpr int kCannotOpen = 14;
    for (const char* swapped : {"", "-wal", "-journal"}) {
        SCOPED_TRACE("a FIFO put at lamps.db"s + swapped);
        const awb::test::TempDir folder;
        const std::string path = fs::canonical(folder.path()) / "lamps.db";
        if (swapped == "-wal"s) {
            // A tool that stopped dead holding the file leaves its log and its index.
            const pid_t tool = fork();
            if (tool == 0) {
                sqlite3* connection = nullptr;
                sqlite3_open(path.c_str(), &connection);
                sqlite3_exec(connection,
                             "PRAGMA journal_mode = WAL; CREATE TABLE lamp (lampID); INSERT INTO lamp "
                             "VALUES (1)",
                             nullptr, nullptr, nullptr);
                _exit(0);
            }
            waitpid(tool, nullptr, 0);
        } else {
            run_tool(path, "CREATE TABLE lamp (lampID); INSERT INTO lamp VALUES (1)");
        }
        if (swapped == "-journal"s) // a journal that holds no commit, which SQLite opens to see so
            std::ofstream(path + swapped) << std::string(512, '\0');
        ASSERT_TRUE(fs::exists(path + swapped));
        ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);

        const ChildRun load = run_in_child([&] {
            alarm(3);
            setReadStepHook([&](ReadStep step, const std::string& name) {
                if (step == ReadStep::kOpeningFile && name == path + swapped)
                    fs::rename(folder.path() / "fifo", name);
            });
            return load_lamps(path);
        });
        EXPECT_LT(load.seconds, 1.0) << "the load waited on the FIFO:\n" << load.output;
        EXPECT_EQ(load.exit_code, kCannotOpen) << load.output;
        EXPECT_THAT(load.output, testing::HasSubstr(path + swapped + " is a FIFO, not a regular file"));
        EXPECT_EQ(fs::status(path + swapped).type(), fs::file_type::fifo) << "the FIFO was not put in place";
    }
}

// SQLite opens the index of a log itself, to be written where it may be and read where it may not, right after the
// store has looked at its name: a FIFO renamed into place in between is refused as one found at the look is, and
// blocks nothing, whether the camera's user may write it or only read it.
TEST(OddNeighbour, AFifoPutInPlaceAsSQLiteOpensTheIndexIsRefusedAtOnce)
{
    constexpr int kCannotOpen = 14;
    for (const bool as_nobody : {false, true}) {
        SCOPED_TRACE(as_nobody ? "as a user who may not write the FIFO" : "as the folder's owner");
        const awb::test::TempDir folder;
        const OwnFolderAgain owned{folder.path()};
        const std::string path = leave_dead_writer(folder.path(), [](const std::string&) {});
        const std::string index = path + "-shm";
        ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0644), 0);
        // The load may run as a user who may not rename into the folder: it asks this process to, and waits.
        int ask[2];
        int done[2];
        ASSERT_EQ(pipe(ask), 0);
        ASSERT_EQ(pipe(done), 0);
        std::thread swapper([&] {
            char signal = 0;
            if (read(ask[0], &signal, 1) != 1)
                return; // the load never opened the index
            fs::rename(folder.path() / "fifo", index);
            EXPECT_EQ(write(done[1], "d", 1), 1);
        });
        const auto load = [&] {
            alarm(3);
            setReadStepHook([&](ReadStep step, const std::string& name) {
                char signal = 0;
                if (step == ReadStep::kOpeningFile && name == index && write(ask[1], "a", 1) == 1)
                    (void)!read(done[0], &signal, 1);
            });
            return load_lamps(path);
        };
        const ChildRun run = as_nobody ? run_as_nobody(folder.path(), load) : run_in_child(load);
        close(ask[1]);
        swapper.join();
        for (const int end : {ask[0], done[0], done[1]})
            close(end);
        if (run.skipped)
            GTEST_SKIP() << "this process cannot read as a user who cannot write the folder";
        EXPECT_LT(run.seconds, 1.0) << "the load waited on the FIFO:\n" << run.output;
        EXPECT_EQ(run.exit_code, kCannotOpen) << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr("the index of the write-ahead log " + index + " is a FIFO"));
        EXPECT_EQ(fs::status(index).type(), fs::file_type::fifo) << "the FIFO was not put in place";
    }
}

} // namespace
} // namespace tunevault
