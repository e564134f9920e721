#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"
#include "support/read_step_hook.h"

namespace awb::test {
namespace {

using testing::Each;
using testing::HasSubstr;

/// A tuning whose every byte is `fill`.
sim::Tuning filled_tuning(unsigned char fill)
{
    sim::Tuning tuning;
    std::memset(static_cast<void*>(&tuning), fill, sizeof tuning);
    return tuning;
}

/// Whether every byte of `group` is `byte`.
template <class Group>
bool all_bytes_are(const Group* group, unsigned char byte)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(group);
    return group && std::all_of(bytes, bytes + sizeof(Group), [byte](unsigned char b) { return b == byte; });
}

// A load that fails part way applies nothing: every group still holds the set in force before it, not the rows that
// the load read before it failed.
TEST(FailedLoad, LeavesEveryGroupAsItWasWhenAReadFailsPartWay)
{
    sim::Database files;
    for (const int id : {1, 2}) {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = id;
        files.add_mapping(row);
        files.put_key(kKeySensor, id, id);
        files.put(id, filled_tuning(static_cast<unsigned char>(id)));
    }
    OpenAwb db(files.awb_paths(), 0);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);
    ASSERT_TRUE(all_bytes_are(db.groups.normal, 1));
    ASSERT_TRUE(all_bytes_are(db.groups.hwstat, 1));

    // Once the load has read the first group of set 2, the file is cut short, as a copy over it under way leaves it:
    // the rest of the load cannot be read.
    bool cut = false;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (step != tunevault::ReadStep::kBetweenReads || path != files.awb_path() || cut)
            return;
        if (all_bytes_are(db.groups.normal, 2) || all_bytes_are(db.groups.hwstat, 2)) {
            cut = true;
            std::filesystem::resize_file(path, 2048);
        }
    });
    AwbModule::Map map{};
    map.keys[kKeySensor] = 2;
    const int error = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
    ASSERT_TRUE(cut);
    EXPECT_NE(error, 0);
    EXPECT_TRUE(all_bytes_are(db.groups.normal, 1)) << "holds set 2's row: " << all_bytes_are(db.groups.normal, 2);
    EXPECT_TRUE(all_bytes_are(db.groups.hwstat, 1)) << "holds set 2's row: " << all_bytes_are(db.groups.hwstat, 2);
}

/// Sensors 1 and 2 lead to parameter sets 1 and 2, whose bytes are all 1 and all 2, through the exact map or through
/// rules. Sensor 3 has a key row, whose module ID no map row or rule names; sensor 4 has no key row.
void put_two_sets(sim::Database& files, bool with_rules)
{
    for (const int id : {1, 2}) {
        files.put_key(kKeySensor, id, id);
        files.put(id, filled_tuning(static_cast<unsigned char>(id)));
        if (with_rules) {
            files.put_rule(id, {{kKeySensor, {id}}}, {id, id, id, id});
        } else {
            awb_db_paramMap row{.ids = {id, id, id, id}};
            row.keys[kKeySensor] = id;
            files.add_mapping(row);
        }
    }
    files.put_key(kKeySensor, 3, 3);
}

/// Loads sensor 2 and cuts the parameter file short once the load has read a group of set 2, as a copy over it under
/// way leaves it, so that the rest of the load cannot be read; then puts the file back as it was. Answers the load's
/// code.
int fail_loading_set_2(OpenAwb& db, const sim::Database& files)
{
    const std::string& path = files.awb_path();
    std::ostringstream whole;
    whole << std::ifstream(path, std::ios::binary).rdbuf();
    bool cut = false;
    int error = 0;
    {
        const StepHook hook([&](tunevault::ReadStep step, const std::string& at) {
            if (step != tunevault::ReadStep::kBetweenReads || at != path || cut)
                return;
            if (all_bytes_are(db.groups.normal, 2) || all_bytes_are(db.groups.hwstat, 2)) {
                cut = true;
                std::filesystem::resize_file(path, 2048);
            }
        });
        AwbModule::Map map{};
        map.keys[kKeySensor] = 2;
        error = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
    }
    EXPECT_TRUE(cut);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.str();
    return error;
}

// What a later load reads stays as the failed load found it: the selection, the working row of the resolution, and
// each key table's row, which a value without a row of its own takes. So a later load whose keys lead to no row, or
// whose module IDs no map row or rule names, keeps the set in force rather than taking the set that failed.
TEST(FailedLoad, LeavesWhatALaterLoadReadsAsItWas)
{
    struct Case {
        const char* name;
        bool with_rules;
        int sensor;
        AwbModule::Map::Ids ids; // the IDs that the later load gives
    };
    const Case cases[] = {
        {"no map row", false, 3, {1, 1, 1, 1}},
        {"no key row", false, 4, {1, 1, 1, 1}},
        {"no rule accepts", true, 3, {0, 0, 0, 0}},
        {"no key row, with rules", true, 4, {1, 1, 1, 1}},
    };
    for (const Case& later : cases) {
        for (const std::uint32_t flags : {0u, db_kFlagLoadOnDemand}) {
            SCOPED_TRACE(std::string(later.name) + (flags == 0 ? ", preloaded" : ", on demand"));
            sim::Database files;
            put_two_sets(files, later.with_rules);
            OpenAwb db(files.awb_paths(), flags);
            ASSERT_EQ(db.status, 0);
            ASSERT_THAT(db.load_sensor(1), Each(1));
            const AwbModule::Map in_force = *Accessor<AwbModule>::getParamMapOrgPtr(db.handle);

            EXPECT_NE(fail_loading_set_2(db, files), 0);
            EXPECT_EQ(Accessor<AwbModule>::getParamMapOrgPtr(db.handle)->keys, in_force.keys);
            EXPECT_EQ(Accessor<AwbModule>::getParamMapOrgPtr(db.handle)->ids, in_force.ids);
            EXPECT_FALSE(db.changed());

            EXPECT_EQ(db.load_sensor(later.sensor), later.ids);
            EXPECT_TRUE(all_bytes_are(db.groups.normal, 1)) << "holds set 2: " << all_bytes_are(db.groups.normal, 2);
            EXPECT_TRUE(all_bytes_are(db.groups.lite, 1)) << "holds set 2: " << all_bytes_are(db.groups.lite, 2);
            // The keys that failed load afresh.
            EXPECT_THAT(db.load_sensor(2), Each(2));
            EXPECT_TRUE(all_bytes_are(db.groups.normal, 2));
        }
    }
}

/// Puts at `path` a FIFO, a UNIX socket, or a link to a device, as `kind` says.
void make_other_than_a_file(const std::string& path, std::string_view kind)
{
    if (kind == "FIFO") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_descriptor, 0);
        EXPECT_EQ(bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(socket_descriptor); // the socket's name stays
    } else {
        std::filesystem::create_symlink("/dev/zero", path);
    }
}

/// Loads sensor 2 in a child process, which a load that blocks cannot hold for good, and gives what it printed and,
/// on its last line, its code, whether set 1 is still in force, and whether it came back within a second.
std::string load_set_2_in_child(OpenAwb& db)
{
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        AwbModule::Map map{};
        map.keys[kKeySensor] = 2;
        const auto start = std::chrono::steady_clock::now();
        const int error = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups);
        const bool prompt = std::chrono::steady_clock::now() - start < std::chrono::seconds(1);
        std::printf("code %d, set 1 in force %d, prompt %d\n", error,
                    all_bytes_are(db.groups.normal, 1) && all_bytes_are(db.groups.hwstat, 1), prompt);
        std::fflush(stdout);
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    close(out[0]);
    waitpid(child, nullptr, 0);
    return text;
}

// Where the parameter file's write-ahead log would be, a FIFO, a socket or a device is no log that a writer left: the
// load fails at once with 14 and a line that says what stands there, opens nothing there, and applies nothing.
TEST(FailedLoad, SomethingOtherThanAFileWhereTheLogWouldBeFailsTheLoadAtOnce)
{
    constexpr int kCannotOpen = 14;
    for (const std::string_view kind : {"FIFO", "socket", "device"}) {
        SCOPED_TRACE(kind);
        sim::Database files;
        put_two_sets(files, false);
        OpenAwb db(files.awb_paths(), 0);
        ASSERT_EQ(db.status, 0);
        ASSERT_THAT(db.load_sensor(1), Each(1));
        const std::string log = files.awb_path() + "-wal";
        make_other_than_a_file(log, kind);

        const std::string printed = load_set_2_in_child(db);
        EXPECT_THAT(printed, HasSubstr("code 14, set 1 in force 1, prompt 1\n")) << printed;
        EXPECT_THAT(printed, HasSubstr("[ERROR][DB] err=" + std::to_string(kCannotOpen) +
                                       " errMsg=unable to open database file: the write-ahead log " + log + " is a " +
                                       std::string(kind) + ", not a regular file; it is not opened"));
    }
}

} // namespace
} // namespace awb::test
