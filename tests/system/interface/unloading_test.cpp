// A service that loads the library for each session and unloads it after, using SQLite itself all along.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gmock/gmock.h>

#include "simulator/database.h"
#include "simulator/isp.h"
#include "support/environment.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {
namespace {

// Each session loads a copy of the library of its own, which may land where the one before it lay, balances a grey
// card under tungsten light, and unloads the copy; the service uses SQLite before, between and after: none of it may
// find anything of a copy that has been unloaded.
TEST(Unloading, LeavesAServiceThatUsesSQLiteItselfRunningAfterEachSession)
{
    constexpr sim::Light kLight = sim::Light::kTungsten;
    const sim::Tuning tuning = sim::sample_tuning();
    const sim::Database database(tuning);
    const TempDir folder;
    const sim::RawStatistics frame = sim::encode(sim::Isp::k4_6Packed, tuning.stat_config, grey_card(kLight));
    std::ofstream(folder.path() / "windows", std::ios::binary)
        .write(reinterpret_cast<const char*>(&tuning.stat_config), sizeof tuning.stat_config);
    std::ofstream(folder.path() / "statistics", std::ios::binary)
        .write(reinterpret_cast<const char*>(frame.bytes.data()), static_cast<std::streamsize>(frame.bytes.size()));

    std::ostringstream command;
    command << "exec " << std::quoted(UNLOAD_HOST) << ' ' << std::quoted(LIBRARY) << ' '
            << std::quoted(database.map_path()) << ' ' << std::quoted(database.awb_path()) << ' '
            << std::quoted(folder.path().string()) << ' ' << frame.line_size << " > "
            << std::quoted((folder.path() / "console").string()) << " 2>&1";
    const int status = std::system(command.str().c_str());
    const std::string console = read_file(folder.path() / "console");
    ASSERT_TRUE(WIFEXITED(status)) << "the service died of signal " << WTERMSIG(status) << " after:\n" << console;
    ASSERT_EQ(WEXITSTATUS(status), 0) << console;

    std::istringstream lines(console);
    std::set<std::string> addresses;
    int sessions = 0;
    for (std::string line; std::getline(lines, line);) {
        char address[32] = {};
        int session = 0, set = 0;
        awb_gain_t gains{};
        if (std::sscanf(line.c_str(), "session %d: library at %31[^,], set %d, gains %u %u %u", &session, address, &set,
                        &gains.r, &gains.g, &gains.b) != 6)
            continue;
        SCOPED_TRACE(line);
        ++sessions;
        addresses.insert(address);
        EXPECT_EQ(set, 1) << "the session loaded no tuning";
        EXPECT_THAT(gains, NeutralWithin(3, grey(kLight)));
    }
    EXPECT_EQ(sessions, 3) << console;
    EXPECT_EQ(addresses.size(), 3u) << "the copies did not land at three addresses:\n" << console;
}

} // namespace
} // namespace awb::test
