// The replay tool as a test tool runs it: what it says of its arguments and how it exits for each kind of run.
#include <cstddef>
#include <fstream>

#include "system/debug/recorded_camera.h"

namespace awb::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// Skip and Unknown verdicts leave the exit code at kClean as long as some call was replayed. A
// Fail or an Error raises it to kVerdicts. kNotRun covers refused arguments and also a replay that
// ran and got Unknown for every line.
constexpr int kClean = 0;
constexpr int kVerdicts = 1;
constexpr int kNotRun = 2;

// HostCase names the fixture in its function pointer, and the fixture takes HostCase as its
// parameter type, so one of the two has to be declared ahead.
class ReplayHost;

// One run of the tool. `prepare` works on the fixture after SetUp and may edit the recording.
// `line` is given the very arguments that `prepare` returned, so the expected text can quote a
// path that differs from run to run.
struct HostCase {
    const char* name;
    /// Makes what the case needs and gives the tool's arguments.
    Arguments (*prepare)(ReplayHost&);
    int exit_code;
    /// All that the console shows when nothing ran, else a part of it.
    std::string (*line)(const Arguments&);
    /// The tool ran the replay and it wrote its logs, though it found nothing there to replay.
    bool read_the_recording = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it, it
// would show the bytes of the struct.
void PrintTo(const HostCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

// The using declarations make these names public here. The lambdas of kCases need that, because
// they are not members of the fixture.
class ReplayHost : public RecordedCamera, public testing::WithParamInterface<HostCase> {
public:
    using RecordedCamera::kEntry;
    using RecordedCamera::kExit;
    using RecordedCamera::line_of;
    using RecordedCamera::lines;
    using RecordedCamera::overwrite;

    /// The selection, the creation, five requests to initialise and one for the buffers, two calls for each of the
    /// three frames, and the release of the buffers.
    static constexpr int kCalls = 1 + 1 + 5 + 1 + 2 * 3 + 1;

    // The recording is finished before `prepare` runs, so a case damages a complete and sound one,
    // and all its other calls should still pass.
    void SetUp() override
    {
        start();
        camera->film(grey_card(sim::Light::kTungsten), 3);
        finish();
    }

    // The order is that of the usage line: 0 is the CSV, 1 the bin folder, 2 the key map database
    // and 3 the parameter database. The cases use these positions in `with` and in their expected
    // texts.
    Arguments sound() { return replay_host_arguments(camera->database()); }

    Arguments with(size_t position, const std::string& argument)
    {
        Arguments arguments = sound();
        arguments[position] = argument;
        return arguments;
    }

    // An empty name gives the root folder itself, which is how one case passes a folder as the
    // CSV.
    std::string in_root(const std::string& name) const { return root.path() / name; }

    // The iteration does not go into subfolders, so a log counts here only if it lies directly in
    // the root.
    std::vector<fs::path> logs() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(root.path())) {
            if (const std::string name = entry.path().filename();
                name.starts_with("test_log_") || name.starts_with("main_log_"))
                found.push_back(entry.path());
        }
        return found;
    }
};

const char* const kUsage = "usage: replay_host CSV BIN_FOLDER KEY_MAP_DB PARAMETER_DB\n";

std::string unread(const std::string& path, const char* reason)
{
    return "replay_host: cannot read the recording " + path + ": " + reason + "\n";
}

// A line counts once its line feed is there. This message is therefore expected for an empty file
// and also for one that holds text without a line feed.
std::string lineless(const std::string& path)
{
    return "replay_host: the recording " + path + " holds no line\n";
}

std::string callless(const std::string& path)
{
    return "replay_host: nothing in the recording " + path + " was replayed: every line got Unknown\n";
}

/// The counts of the summary that a run prints.
std::string counts(int pass, int fail, int skip, int error, int unknown = 0)
{
    const auto count = [](const char* name, int value) {
        return "'" + std::string(name) + "':" + std::to_string(value);
    };
    // The total is the sum of the five verdicts, so a case states only those. The comma after the
    // last number matters because the text is sought as a part of the console: without it,
    // 'unknown':1 would also match 'unknown':10.
    return count("total test api", pass + fail + skip + error + unknown) + ", " + count("pass", pass) + ", " +
           count("fail", fail) + ", " + count("skip", skip) + ", " + count("error", error) + ", " +
           count("unknown", unknown) + ",";
}

// This comes to 15. A case that damages one call expects 14 passes and one other verdict, and the
// case that appends a line expects a total of 16.
constexpr int kCalls = ReplayHost::kCalls;
constexpr const char* kMain = "awb_algo_main";

const HostCase kCases[] = {
    {"NoArguments", [](ReplayHost&) { return Arguments{}; }, kNotRun,
     [](const Arguments&) -> std::string { return kUsage; }},
    {"TooFew",
     [](ReplayHost& test) {
         Arguments arguments = test.sound();
         arguments.pop_back();
         return arguments;
     },
     kNotRun, [](const Arguments&) -> std::string { return kUsage; }},
    {"TooMany",
     [](ReplayHost& test) {
         Arguments arguments = test.sound();
         arguments.push_back(arguments.back());
         return arguments;
     },
     kNotRun, [](const Arguments&) -> std::string { return kUsage; }},
    {"AbsentCsv", [](ReplayHost& test) { return test.with(0, test.in_root("absent.csv")); }, kNotRun,
     [](const Arguments& arguments) { return unread(arguments[0], "No such file or directory"); }},
    {"CsvThatIsAFolder", [](ReplayHost& test) { return test.with(0, test.in_root("")); }, kNotRun,
     [](const Arguments& arguments) { return unread(arguments[0], "Is a directory"); }},
    {"EmptyCsv",
     [](ReplayHost& test) {
         // The temporary stream creates the file and closes it at the end of the statement, before
         // the tool looks at it.
         std::ofstream(test.in_root("empty.csv")).flush();
         return test.with(0, test.in_root("empty.csv"));
     },
     kNotRun, [](const Arguments& arguments) { return lineless(arguments[0]); }},
    {"CsvWithoutALineFeed",
     [](ReplayHost& test) {
         std::ofstream(test.in_root("unended.csv")) << test.lines.front();
         return test.with(0, test.in_root("unended.csv"));
     },
     kNotRun, [](const Arguments& arguments) { return lineless(arguments[0]); }},
    {"AnEmptyLine",
     [](ReplayHost& test) {
         test.lines = {""};
         return test.sound();
     },
     kNotRun, [](const Arguments& arguments) { return callless(arguments[0]); }, true},
    {"LinesThatAreNoCalls",
     [](ReplayHost& test) {
         // The second line is well formed but names a call that the replay does not repeat. On its
         // own it leaves nothing replayed and gives kNotRun. The same line after a sound
         // recording, in a later case, leaves the exit clean.
         test.lines = {"hello", "cam,2,tid,1,dp,23,frm,3,api_awb_algo_destroy,6,state,1,log,cmd_only,"};
         return test.sound();
     },
     kNotRun, [](const Arguments& arguments) { return callless(arguments[0]); }, true},
    {"AbsentBinFolder", [](ReplayHost& test) { return test.with(1, test.in_root("absent")); }, kNotRun,
     [](const Arguments& arguments) {
         return "replay_host: cannot open the bin folder " + arguments[1] + ": No such file or directory\n";
     }},
    {"PathThatTheLibraryWouldCut",
     [](ReplayHost& test) { return test.with(3, test.in_root(std::string(AWB_API_TEST_PATH_SIZE, 'a'))); }, kNotRun,
     [](const Arguments& arguments) {
         // The file name alone has AWB_API_TEST_PATH_SIZE characters, so the path is too long
         // however short the root is.
         return "replay_host: the path " + arguments[3] + " is longer than 1023 characters\n";
     }},
    {"EveryCallPasses", [](ReplayHost& test) { return test.sound(); }, kClean,
     [](const Arguments&) { return counts(kCalls, 0, 0, 0); }},
    {"AFrameDiffersOutsideItsInformation",
     [](ReplayHost& test) {
         // Frames count from 0, so this is the third. The changed byte lies outside awb_info,
         // which makes the difference a Skip and not a Fail.
         test.overwrite(test.line_of(kMain, ReplayHost::kExit, 2), 2, offsetof(awb_output_t, private_info) + 399, "x");
         return test.sound();
     },
     kClean, [](const Arguments&) { return counts(kCalls - 1, 0, 1, 0); }},
    {"ACallThatIsNotReplayed",
     [](ReplayHost& test) {
         test.lines.push_back("cam,2,tid,1,dp,23,frm,3,api_awb_algo_destroy,6,state,1,log,cmd_only,");
         return test.sound();
     },
     kClean, [](const Arguments&) { return counts(kCalls, 0, 0, 0, 1); }},
    {"AFramesInformationDiffers",
     [](ReplayHost& test) {
         // This byte lies inside awb_info, so the verdict is Fail. It is the middle frame, and the
         // count of passes shows that the frame after it is still judged by itself.
         test.overwrite(test.line_of(kMain, ReplayHost::kExit, 1), 2, offsetof(awb_output_t, awb_info.reserved1), "x");
         return test.sound();
     },
     kVerdicts, [](const Arguments&) { return counts(kCalls - 1, 1, 0, 0); }},
    // The last frame, so that no later one misses it.
    {"AFramesRecordedSizeDoesNotFit",
     [](ReplayHost& test) {
         std::string& line = test.line_of(kMain, ReplayHost::kEntry, 2);
         // Both texts have 15 characters, and the recorded size grows by one byte. If the line did
         // not hold the text, find would give npos and replace would throw, so the case cannot
         // pass undamaged.
         line.replace(line.find(",19564,awb_dump"), 15, ",19565,awb_dump");
         return test.sound();
     },
     kVerdicts, [](const Arguments&) { return counts(kCalls - 1, 0, 0, 1); }},
};

// GoogleTest puts this in the test's name, so the names must be unique and hold letters and digits
// alone.
std::string case_name(const testing::TestParamInfo<HostCase>& param_info)
{
    return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(, ReplayHost, testing::ValuesIn(kCases), case_name);

TEST_P(ReplayHost, ExitsByWhatItFoundAndSaysWhyItRanNothing)
{
    // `prepare` has to come before the run, since it may edit the recording or create files.
    const Arguments arguments = GetParam().prepare(*this);
    const HostRun run = run_replay_host(arguments);
    EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.console;
    // When nothing ran, the whole console is compared, so an extra message fails the test too, and
    // no log may be left behind. After a replay the console holds more than the expected line, and
    // there must be two logs.
    if (GetParam().exit_code == kNotRun && !GetParam().read_the_recording) {
        EXPECT_EQ(run.console, GetParam().line(arguments));
        EXPECT_THAT(logs(), testing::IsEmpty());
    } else {
        EXPECT_THAT(run.console, testing::HasSubstr(GetParam().line(arguments)));
        EXPECT_EQ(logs().size(), 2u);
    }
}

} // namespace
} // namespace awb::test
