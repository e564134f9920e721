// How long a load, and the opening of the files, can take while tools hold the files.
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/open_database.h"
#include "platform/store/load_deadline.h"
#include "support/console.h"

namespace awb::test {
namespace {

using testing::HasSubstr;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kBusy = 5;
const double kDeadline = Seconds(tunevault::kLoadWaits).count();

/// Sensors 1 and 2 lead through the exact map to parameter sets 1 and 2, whose algorithm selectors hold their IDs.
void put_two_sets(sim::Database& files)
{
    for (const int id : {1, 2}) {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = id;
        files.add_mapping(row);
        files.put_key(kKeySensor, id, id);
        put_marked_row(files, id);
    }
}

/// A tool in another process that holds `path` in exclusive locking mode, having made the log's index before it took
/// that mode: it holds the file with its log and index beside it, as a tool that closes the file last does until it
/// is done, and a load waits for it as for such a tool. It lets go after `hold`, stopping dead, or when it goes.
class HoldingTool {
public:
    explicit HoldingTool(const std::string& path, std::optional<std::chrono::milliseconds> hold = std::nullopt)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        child_ = fork();
        if (child_ == 0) {
            sqlite3* tool = nullptr;
            sqlite3_open(path.c_str(), &tool);
            const int code = sqlite3_exec(tool,
                                          "PRAGMA journal_mode = WAL; CREATE TABLE note (text);"
                                          "PRAGMA locking_mode = EXCLUSIVE; INSERT INTO note VALUES ('held')",
                                          nullptr, nullptr, nullptr);
            (void)!write(ready[1], code == SQLITE_OK ? "y" : "n", 1);
            if (hold)
                std::this_thread::sleep_for(*hold);
            else
                pause();
            _exit(0);
        }
        char answer = 0;
        EXPECT_EQ(read(ready[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y') << "the tool could not hold " << path;
        close(ready[0]);
        close(ready[1]);
    }
    ~HoldingTool()
    {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    HoldingTool(const HoldingTool&) = delete;
    HoldingTool& operator=(const HoldingTool&) = delete;

    std::string holder() const { return "process " + std::to_string(child_); }

private:
    pid_t child_ = -1;
};

struct TimedLoad {
    int status = 0;
    double seconds = 0;
};

TimedLoad load_sensor_2(OpenAwb& db)
{
    AwbModule::Map map{};
    map.keys[kKeySensor] = 2;
    TimedLoad load;
    const auto start = Clock::now();
    load.status = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
    load.seconds = Seconds(Clock::now() - start).count();
    return load;
}

// A load of a camera, which reads the key/map file as it loads, waits for that file while a tool holds it for most of a
// second, and then for the parameter file, which another tool holds for good: the second wait ends with the first
// second of the load, and the load fails, naming who holds the file, and keeps the set in force.
TEST(LoadTime, AllTheWaitsOfALoadEndByOneDeadline)
{
    sim::Database files;
    put_two_sets(files);
    OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);
    const HoldingTool parameters(files.awb_path());
    const HoldingTool map_for_a_while(files.map_path(), std::chrono::milliseconds(600));

    TimedLoad load;
    const std::string output = console_output([&] { load = load_sensor_2(db); });
    EXPECT_EQ(load.status, kBusy);
    EXPECT_EQ(marked_row(db), 1);
    EXPECT_GT(load.seconds, kDeadline - 0.05) << "did not wait as for a tool that closes last";
    EXPECT_LT(load.seconds, kDeadline + 0.3);
    EXPECT_THAT(output, HasSubstr("err=5 errMsg=database is locked: " + files.awb_path() + ": " + parameters.holder() +
                                  " holds a write lock on it"));
}

// Each read of the opening meets the files held, and none of them finds them let go: all their waits end by one
// deadline, a second after the opening began, and the opening fails, naming who holds the files.
TEST(LoadTime, AllTheWaitsOfAnOpeningEndByOneDeadline)
{
    sim::Database files;
    put_two_sets(files);
    const HoldingTool map(files.map_path());
    const HoldingTool parameters(files.awb_path());

    int status = 0;
    const auto start = Clock::now();
    const std::string output = console_output([&] { status = OpenAwb(files.awb_paths(), 0).status; });
    const double seconds = Seconds(Clock::now() - start).count();
    EXPECT_EQ(status, kBusy);
    EXPECT_GT(seconds, kDeadline - 0.05) << "did not wait as for a tool that closes last";
    EXPECT_LT(seconds, kDeadline + 0.3);
    EXPECT_THAT(output, HasSubstr("err=5 errMsg=database is locked: " + files.map_path() + ": " + map.holder() +
                                  " holds a write lock on it"));
}

// Two cameras load on threads of their own, the second half a second after the first, while a tool holds the
// parameter file: each load waits its own second.
TEST(LoadTime, LoadsOnTwoThreadsEachWaitTheirOwnSecond)
{
    sim::Database files;
    put_two_sets(files);
    OpenAwb first(files.awb_paths(), db_kFlagLoadOnDemand);
    OpenAwb second(files.awb_paths(), db_kFlagLoadOnDemand);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    const HoldingTool parameters(files.awb_path());

    TimedLoad first_load;
    TimedLoad second_load;
    console_output([&] {
        std::thread first_camera([&] { first_load = load_sensor_2(first); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::thread second_camera([&] { second_load = load_sensor_2(second); });
        first_camera.join();
        second_camera.join();
    });
    for (const TimedLoad* load : {&first_load, &second_load}) {
        EXPECT_EQ(load->status, kBusy);
        EXPECT_GT(load->seconds, kDeadline - 0.05);
        EXPECT_LT(load->seconds, kDeadline + 0.3);
    }
}

} // namespace
} // namespace awb::test
