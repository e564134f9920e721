// The lines of a load that is read again, and of one that fails.
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"
#include "support/console.h"
#include "support/read_step_hook.h"

namespace awb::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::MatchesRegex;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// The lines of `text` that begin with `start`.
std::vector<std::string> lines_from(const std::string& text, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : lines_of(text)) {
        if (line.starts_with(start))
            found.push_back(line);
    }
    return found;
}

/// `text` with every character that a regular expression gives a meaning escaped.
std::string literal(const std::string& text)
{
    std::string escaped;
    for (const char character : text) {
        if (std::string_view(".[]()*+?{}|^$\\").find(character) != std::string_view::npos)
            escaped += '\\';
        escaped += character;
    }
    return escaped;
}

/// Runs `statements` on `path` as a tool would, with a connection of its own that waits for locks and that it closes.
void run_tool(const std::string& path, const std::string& statements)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    sqlite3_busy_timeout(tool, 1000);
    EXPECT_EQ(sqlite3_exec(tool, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(tool);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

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

// A tool commits between two reads of a load and takes its log into the file: the load finds the file changed, reads
// it again and loads what the tool committed. Nothing of the first try is an error: standard output stays empty and
// the system log holds no warning or error, only a debug line that says the file was read again.
TEST(LoadLines, ATryThatIsReadAgainPrintsNothingAtErrorLevel)
{
    sim::Database files;
    put_two_sets(files);
    run_tool(files.awb_path(), "PRAGMA journal_mode = WAL");
    OpenAwb db(files.awb_paths(), 0);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);

    int opened = 0;
    int reads = 0;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (path != files.awb_path())
            return;
        opened += step == tunevault::ReadStep::kOpening;
        if (step == tunevault::ReadStep::kBetweenReads && ++reads == 2) {
            run_tool(path, "UPDATE awb_groupalgoselector_Param SET algoversion = x'07000000' "
                           "WHERE awb_groupalgoselector_ParamID = 2; PRAGMA wal_checkpoint;");
        }
    });
    const ConsoleText text = console_text([&] { EXPECT_THAT(db.load_sensor(2), Each(2)); });
    EXPECT_EQ(opened, 2) << "tries";
    EXPECT_EQ(marked_row(db), 7) << "what the tool committed";

    EXPECT_EQ(text.output, "");
    EXPECT_THAT(lines_from(text.system_log, "W/"), ElementsAre());
    EXPECT_THAT(lines_from(text.system_log, "E/"), ElementsAre());
    EXPECT_THAT(lines_from(text.system_log, "D/TuneVault: "),
                ElementsAre("D/TuneVault: " + files.awb_path() + " changed while it was read; the read is refused"));
}

// A program that writes to the file during each try, as a copy onto it does, fails the load with 5: one line says
// which file changed, and one that the load was tried as often as it is.
TEST(LoadLines, ALoadThatAFileChangedUnderOnEachTrySaysSoOnce)
{
    sim::Database files;
    put_two_sets(files);
    OpenAwb db(files.awb_paths(), 0);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);

    int writes = 0;
    int reads = 0;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (path != files.awb_path() || step == tunevault::ReadStep::kOpeningFile)
            return;
        reads = step == tunevault::ReadStep::kOpening ? 0 : reads + 1;
        if (step == tunevault::ReadStep::kBetweenReads && reads == 2) {
            // The same bytes, at a later time.
            ++writes;
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
        }
    });
    AwbModule::Map map{};
    map.keys[kKeySensor] = 2;
    int status = 0;
    const ConsoleText text = console_text([&] { status = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups); });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(writes, 3) << "tries";
    EXPECT_EQ(marked_row(db), 1);
    EXPECT_THAT(
        lines_of(text.output),
        ElementsAre(MatchesRegex("\\[ERROR\\]\\[DB\\] err=5 errMsg=the file changed while it was read: " +
                                 literal(files.awb_path()) +
                                 " errno=[0-9]+ in db_getErrCode\\([0-9]+\\) of awb_db_DBHandle"),
                    "[DB] a file of awb_db_DBHandle changed while it was read, 3 times over; nothing is loaded, "
                    "and what was in force stays"));
}

/// Holds a write lock on a file, as a tool in the middle of a commit does, from another process or from another
/// connection of this one, until it goes.
class LockHolder {
public:
    LockHolder(const std::string& path, bool in_another_process)
    {
        if (!in_another_process) {
            connection_.emplace(path);
            connection_->execute("BEGIN EXCLUSIVE");
            return;
        }
        int locked[2];
        int go[2];
        EXPECT_EQ(pipe(locked), 0);
        EXPECT_EQ(pipe(go), 0);
        child_ = fork();
        if (child_ == 0) {
            close(locked[0]);
            close(go[1]);
            sqlite3* tool = nullptr;
            sqlite3_open(path.c_str(), &tool);
            const int code = sqlite3_exec(tool, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            char byte = code == SQLITE_OK ? 1 : 0;
            (void)!write(locked[1], &byte, 1);
            (void)!read(go[0], &byte, 1);
            _exit(0);
        }
        close(locked[1]);
        close(go[0]);
        go_ = go[1];
        char byte = 0;
        EXPECT_EQ(read(locked[0], &byte, 1), 1);
        EXPECT_EQ(byte, 1) << "the child took the lock";
        close(locked[0]);
    }

    ~LockHolder()
    {
        if (child_ <= 0)
            return;
        close(go_);
        int status = 0;
        waitpid(child_, &status, 0);
    }

    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    /// Who holds the lock, as a failed load names it.
    std::string holder() const
    {
        return child_ > 0 ? "process " + std::to_string(child_) : "another connection of this process";
    }

private:
    std::optional<sim::SqliteFile> connection_;
    pid_t child_ = 0;
    int go_ = -1;
};

// A load that another program's lock keeps out fails with 5 and one line for the file, which names the file and who
// holds the lock, whichever file it is and however many of its reads the lock fails.
TEST(LoadLines, ALoadThatALockKeepsOutSaysSoOnceNamingTheFileAndTheHolder)
{
    struct Case {
        const char* name;
        bool map_file;
        std::uint32_t flags;
    };
    const Case cases[] = {{"the parameter file", false, 0},
                          {"the key/map file, read on demand", true, db_kFlagLoadOnDemand}};
    for (const Case& locked : cases) {
        for (const bool in_another_process : {false, true}) {
            SCOPED_TRACE(std::string(locked.name) + (in_another_process ? ", another process" : ", this process"));
            sim::Database files;
            put_two_sets(files);
            OpenAwb db(files.awb_paths(), locked.flags);
            ASSERT_EQ(db.status, 0);
            db.load_sensor(1);

            const std::string path = locked.map_file ? files.map_path() : files.awb_path();
            {
                const LockHolder lock(path, in_another_process);
                AwbModule::Map map{};
                map.keys[kKeySensor] = 2;
                int status = 0;
                const ConsoleText text =
                    console_text([&] { status = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups); });
                EXPECT_EQ(status, 5);
                EXPECT_EQ(marked_row(db), 1);
                const std::string line = "\\[ERROR\\]\\[DB\\] err=5 errMsg=database is locked: " + literal(path) +
                                         ": " + literal(lock.holder()) +
                                         " holds a write lock on it; a read waits for it 100 ms at most errno=[0-9]+ "
                                         "in db_getErrCode\\([0-9]+\\) of awb_db_DBHandle";
                EXPECT_THAT(lines_from(text.output, "[ERROR]"), ElementsAre(MatchesRegex(line)));
                EXPECT_THAT(lines_from(text.system_log, "D/QVR_LOG: [ERROR]"),
                            ElementsAre(MatchesRegex("D/QVR_LOG: " + line)));
            }
            // Once the lock is gone, the same keys load, and the failure that was said is not said again.
            const ConsoleText after = console_text([&] { EXPECT_THAT(db.load_sensor(2), Each(2)); });
            EXPECT_EQ(marked_row(db), 2);
            EXPECT_EQ(after.output, "");
        }
    }
}

// A key/map file with rules and no exact map keeps on its connection the error of the exact map's read at opening,
// and each load prints it again, since the key/map connection is asked first. A load that the parameter file then
// fails names that file and what was found there too, once.
TEST(LoadLines, ALoadThatTheParameterFileFailsNamesItBesideTheKeyMapFilesError)
{
    sim::Database files;
    for (const int id : {1, 2}) {
        files.put_key(kKeySensor, id, id);
        files.put_rule(id, {{kKeySensor, {id}}}, {id, id, id, id});
        put_marked_row(files, id);
    }
    sim::SqliteFile(files.map_path()).execute("DROP TABLE awb_ParamMap");
    OpenAwb db(files.awb_paths(), 0);
    ASSERT_EQ(db.status, 0);
    ASSERT_THAT(db.load_sensor(1), Each(1));

    const std::string no_map = "\\[ERROR\\]\\[DB\\] err=1 errMsg=no such table: awb_ParamMap errno=[0-9]+ "
                               "in db_getErrCode\\([0-9]+\\) of awb_db_DBHandle";
    {
        const LockHolder lock(files.awb_path(), false);
        AwbModule::Map map{};
        map.keys[kKeySensor] = 2;
        int status = 0;
        const ConsoleText text =
            console_text([&] { status = Accessor<AwbModule>::loadData(db.handle, &map, &db.groups); });
        EXPECT_EQ(status, 5);
        EXPECT_EQ(marked_row(db), 1);
        // One for each of the 13 keys that are looked up and for each of the 8 groups, and then the file that failed.
        std::vector<testing::Matcher<std::string>> lines(13 + 8, MatchesRegex(no_map));
        lines.push_back(MatchesRegex("\\[ERROR\\]\\[DB\\] err=5 errMsg=database is locked: " +
                                     literal(files.awb_path()) + ": " + literal(lock.holder()) +
                                     " holds a write lock on it; a read waits for it 100 ms at most errno=[0-9]+ "
                                     "in [a-z_]+\\([0-9]+\\) of awb_db_DBHandle"));
        EXPECT_THAT(lines_from(text.output, "[ERROR]"), testing::ElementsAreArray(lines));
    }
    const ConsoleText after = console_text([&] { EXPECT_THAT(db.load_sensor(2), Each(2)); });
    EXPECT_EQ(marked_row(db), 2);
    EXPECT_THAT(lines_from(after.output, "[ERROR]"), Each(MatchesRegex(no_map)));
}

} // namespace
} // namespace awb::test
