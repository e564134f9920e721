#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/open_database.h"

namespace awb::test {
namespace {

sim::Tuning filled_tuning(unsigned char fill)
{
    sim::Tuning tuning;
    std::memset(static_cast<void*>(&tuning), fill, sizeof tuning);
    return tuning;
}

/// A tool in another process that, until it goes, opens `path`, commits one change to it with a write-ahead log and
/// closes it, over and over, as a script running the command-line shell once for each change does.
class ToolInALoop {
public:
    explicit ToolInALoop(const std::string& path)
    {
        child_ = fork();
        if (child_ == 0) {
            for (int generation = 0;; ++generation) {
                sqlite3* tool = nullptr;
                sqlite3_open(path.c_str(), &tool);
                sqlite3_busy_timeout(tool, 1000);
                const std::string change = "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS note (text);"
                                           "INSERT INTO note VALUES (" +
                                           std::to_string(generation) + ")";
                sqlite3_exec(tool, change.c_str(), nullptr, nullptr, nullptr);
                sqlite3_close(tool);
            }
        }
    }
    ~ToolInALoop()
    {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    ToolInALoop(const ToolInALoop&) = delete;
    ToolInALoop& operator=(const ToolInALoop&) = delete;

private:
    pid_t child_ = -1;
};

// A load that finds a file changed under it reads it again; so must the opening, which reads the rules and the table
// names, or a tool's commit at that moment leaves the camera without its files until the host opens them again.
// Read without a log, the file counts as changed whenever a log appears under the read, though only a checkpoint
// changes it; so against a tool that makes and removes its log in a tight loop, an opening may still find a change
// on each of its three tries, and then fails with 5 and says so (up to 12 of 300 on a loaded machine). That stays rare:
// each try that begins with the log there reads through it. (An empty log read as a change made every opening fail
// while the tool held one.)
TEST(OpeningUnderWriter, AnOpeningThatFindsTheFileChangedReadsItAgain)
{
    sim::Database files;
    for (const int id : {1, 2}) {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = id;
        files.add_mapping(row);
        files.put_key(kKeySensor, id, id);
        files.put(id, filled_tuning(static_cast<unsigned char>(id)));
    }
    const ToolInALoop tool(files.awb_path());
    usleep(100'000);

    int failed_openings = 0;
    int failed_otherwise = 0;
    int wrong_loads = 0;
    constexpr int kOpenings = 300;
    constexpr int kChanged = 5;
    testing::internal::CaptureStdout();
    for (int i = 0; i < kOpenings; ++i) {
        OpenAwb db(files.awb_paths(), 0);
        if (db.status != 0) {
            ++failed_openings;
            failed_otherwise += db.status != kChanged;
            continue;
        }
        AwbModule::Map map{};
        map.keys[kKeySensor] = 2;
        const int error = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
        const auto* bytes = reinterpret_cast<const unsigned char*>(db.groups.normal);
        if (error == 0 && (!bytes || bytes[0] != 2))
            ++wrong_loads;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_LT(failed_openings, kOpenings / 10) << "of " << kOpenings;
    EXPECT_EQ(failed_otherwise, 0) << "openings failed other than as changed";
    EXPECT_EQ(wrong_loads, 0);
}

} // namespace
} // namespace awb::test
