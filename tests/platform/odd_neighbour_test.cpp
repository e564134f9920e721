#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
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
