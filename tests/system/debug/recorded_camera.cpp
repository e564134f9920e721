/*
 * Records a simulated camera's calls, finds the CSV and binary files that result, and lets tests
 * read, alter and replay them. start() or begin_recording() opens a recording; finish() ends it
 * and fills `csv_path`, `bin_dir` and `lines`, which the other methods rely on. Edits to `lines`
 * stay in memory until a replay writes them to the CSV, whereas overwrite() changes the binary
 * files at once. Both kinds of replay collect their logs from the debug root and delete them
 * there.
 */
#include "system/debug/recorded_camera.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/wait.h>

#include "support/console.h"

namespace awb::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Adds no terminator, so the field must be zeroed beforehand, as the callers do with {}. A path
// that is too long is cut to leave room for the final null.
void copy_path(const std::string& path, char (&field)[AWB_API_TEST_PATH_SIZE])
{
    path.copy(field, sizeof field - 1);
}

} // namespace

std::vector<std::string> ReplayLogs::exceptions() const
{
    std::vector<std::string> others = verdicts;
    std::erase_if(others, [](const std::string& verdict) { return verdict.ends_with(" Pass"); });
    return others;
}

void RecordedCamera::start(sim::Setup setup)
{
    // The old camera goes first, so that its closing calls stay out of the new recording. The
    // recording in turn begins before the new camera exists, so that its selection and creation
    // are in it.
    camera.reset();
    begin_recording(kSensor);
    setup.sensor_index = kSensor;
    camera.emplace(tuning, setup);
    camera->show(grey_card(sim::Light::kTungsten));
}

void RecordedCamera::begin_recording(uint32_t sensor_index)
{
    recording.emplace("vendor.debug.awb.dumpif", "1");
    awb_dump_create(sensor_index);
}

void RecordedCamera::finish(sim::Camera& recorded)
{
    // Releasing the buffers ends the recording. It has to happen while the property is still set,
    // and so becomes the last recorded line.
    recorded.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
    recording.reset();

    // The folder of the latest recording has the largest stamp.
    uint32_t stamp = 0;
    const fs::path top = root.path() / "data/vendor/camera_dump/awb_dump";
    // The closing underscore keeps sensor 2 from matching the folders of sensor 20.
    const std::string owner = "cam_" + std::to_string(recorded.sensor_index()) + '_';
    for (const fs::directory_entry& entry : fs::directory_iterator(top)) {
        if (const std::string name = entry.path().filename(); name.starts_with("api_" + owner))
            stamp = std::max<uint32_t>(stamp, std::stoul(name.substr(name.rfind('_') + 1)));
    }
    // For sensor 2 and stamp 17 this leads to api_cam_2_17/awb_process_cam_2_17.csv. Stamps are
    // compared as numbers, so 10 counts as later than 9.
    const std::string ending = owner + std::to_string(stamp);
    csv_path = top / ("api_" + ending) / ("awb_process_" + ending + ".csv");
    bin_dir = csv_path.parent_path() / "bin";
    lines = split_lines(read_file(csv_path));
}

std::string& RecordedCamera::line_of(std::string_view api_name, awb_api_dump_rec_state_t state, int nth)
{
    for (std::string& line : lines) {
        const awb_api_test_record_t record = awb_api_test_parse_line(line);
        // The count drops only on a line whose name and state both match, because && stops before
        // it otherwise. The caller gets a reference into `lines`, so editing it alters the next
        // replay; refilling `lines` makes it invalid.
        if (record.api_name == api_name && record.state == state && nth-- == 0)
            return line;
    }
    throw std::runtime_error("no such line of " + std::string(api_name));
}

std::string RecordedCamera::data_of(const std::string& line, size_t position) const
{
    // Position counts the line's parameters from 0, inputs and outputs together: in a line with
    // in0, in1 and out2, position 2 is out2. A position past the last one throws.
    const awb_api_test_param_t param = awb_api_test_parse_line(line).params.at(position);
    return read_file(bin_dir / param.file_name).substr(param.offset, param.size);
}

void RecordedCamera::overwrite(const std::string& line, size_t position, size_t offset, std::string_view bytes) const
{
    const awb_api_test_param_t param = awb_api_test_parse_line(line).params.at(position);
    // Opening for both input and output keeps the rest of the file, where output alone would empty
    // it. The offset counts from the parameter's own start: 4 into a parameter at 200 writes at
    // 204.
    std::fstream file(bin_dir / param.file_name, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(param.offset + offset));
    ASSERT_TRUE(file << bytes);
}

ReplayLogs RecordedCamera::replay()
{
    write_lines();
    awb_api_test_init_t init{};
    copy_path(csv_path, init.csv_path);
    copy_path(bin_dir / "", init.bin_dir);
    awb_api_test_db_paths_t paths{};
    copy_path(camera->database().map_path(), paths.key_map);
    copy_path(camera->database().awb_path(), paths.parameters);

    EXPECT_EQ(awb_algo_api_test_create(kSensor), AWB_OK);
    awb_algo_api_test_ctrl(kSensor, AWB_API_TEST_OP_INIT, &init, sizeof init);
    awb_algo_api_test_ctrl(kSensor, AWB_API_TEST_OP_SET_DB_PATH, &paths, sizeof paths);
    console_output([] { awb_algo_api_test_ctrl(kSensor, AWB_API_TEST_OP_RUN, nullptr, 0); });
    EXPECT_EQ(awb_algo_api_test_destroy(kSensor), AWB_OK);
    return take_logs();
}

ReplayLogs RecordedCamera::replay_in_new_process(const sim::Database& database)
{
    const HostRun run = run_replay_host(replay_host_arguments(database));
    ReplayLogs logs = take_logs();
    // Just these two verdicts make the tool exit with 1. Others may differ from "Pass" and still
    // leave it at 0.
    const bool faulted = std::ranges::any_of(logs.verdicts, [](const std::string& verdict) {
        return verdict.ends_with(" Fail") || verdict.ends_with(" Error");
    });
    EXPECT_EQ(run.exit_code, faulted ? 1 : 0) << run.console;
    return logs;
}

std::vector<std::string> RecordedCamera::replay_host_arguments(const sim::Database& database) const
{
    return {csv_path, bin_dir, database.map_path(), database.awb_path()};
}

HostRun RecordedCamera::run_replay_host(const std::vector<std::string>& arguments) const
{
    write_lines();
    std::ostringstream command;
    // The tool runs inside the debug root because take_logs() looks for its logs there. Streaming
    // a filesystem path puts it in double quotes, as std::quoted does for the arguments, so spaces
    // survive the shell.
    command << "cd " << root.path() << " && " << fs::path(REPLAY_HOST);
    for (const std::string& argument : arguments)
        command << ' ' << std::quoted(argument);
    command << " > console 2>&1";
    const int status = std::system(command.str().c_str());
    // A tool that a signal ended gets -1, which matches neither of the exit codes that
    // replay_in_new_process() expects.
    return {.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1, .console = read_file(root.path() / "console")};
}

void RecordedCamera::write_lines() const
{
    std::ofstream csv(csv_path);
    for (const std::string& line : lines)
        csv << line << '\n';
}

ReplayLogs RecordedCamera::take_logs() const
{
    ReplayLogs logs;
    // Lists the folder in full before the loop removes files from it, since changing a directory
    // during the walk makes the result uncertain.
    for (const fs::path& path : std::vector<fs::path>(fs::directory_iterator(root.path()), {})) {
        const std::string name = path.filename();
        if (name.starts_with("test_log_") || name.starts_with("main_log_")) {
            (name.starts_with("test") ? logs.test_log : logs.main_log) = read_file(path);
            fs::remove(path);
        }
    }
    for (const std::string& line : split_lines(logs.test_log)) {
        // In "Test #12 awb_algo_main Pass", sizeof "Test" is 5 with its null, which is the place
        // of the '#'. The search from there finds the space after the number, and the rest is the
        // verdict.
        if (line.starts_with("Test #"))
            logs.verdicts.push_back(line.substr(line.find(' ', sizeof "Test") + 1));
    }
    return logs;
}

} // namespace awb::test
