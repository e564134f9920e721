// A camera whose calls are recorded, and the means to read, damage and replay its recording.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "debug/replay/csv.h"
#include "simulator/camera.h"
#include "support/environment.h"
#include "support/sample_camera.h"

namespace awb::test {

struct ReplayLogs {
    std::vector<std::string> verdicts; ///< such as "awb_algo_main Pass"
    std::string test_log;
    std::string main_log;

    /// The verdicts other than "Pass".
    std::vector<std::string> exceptions() const;
};

/// What the replay tool did in a process of its own.
struct HostRun {
    int exit_code = -1;
    std::string console; ///< standard output and standard error
};

class RecordedCamera : public testing::Test {
protected:
    static constexpr uint32_t kSensor = 2;
    /// The states of a recorded line: a call on its own, or the entry to one and the exit from it.
    static constexpr auto kSingle = AWB_API_DUMP_REC_SINGLE;
    static constexpr auto kEntry = AWB_API_DUMP_REC_ENTRY;
    static constexpr auto kExit = AWB_API_DUMP_REC_EXIT;

    /// Records a new camera with the tuning as it stands, from its selection on.
    void start(sim::Setup setup = {});

    /// For a camera that the test makes itself, afterwards.
    void begin_recording(uint32_t sensor_index);

    /// Ends the recording and reads its lines.
    void finish() { finish(*camera); }
    void finish(sim::Camera& recorded);

    /// The recording's nth line of that call and state.
    std::string& line_of(std::string_view api_name, awb_api_dump_rec_state_t state, int nth = 0);

    /// The recorded bytes of a parameter of a line.
    std::string data_of(const std::string& line, size_t position) const;
    void overwrite(const std::string& line, size_t position, size_t offset, std::string_view bytes) const;

    template <typename Value>
    void overwrite_with(const std::string& line, size_t position, size_t offset, Value value) const
    {
        overwrite(line, position, offset, {reinterpret_cast<const char*>(&value), sizeof value});
    }

    /// Replay `lines` as they are now. The first does so on the camera's own instance; the others run the replay tool
    /// and expect it to exit 1 when a call got "Fail" or "Error", else 0.
    ReplayLogs replay();
    ReplayLogs replay_in_new_process() { return replay_in_new_process(camera->database()); }
    ReplayLogs replay_in_new_process(const sim::Database& database);
    /// Runs the replay tool in the debug root with `arguments`, after writing `lines` to `csv_path`.
    HostRun run_replay_host(const std::vector<std::string>& arguments) const;
    /// The arguments that name this recording and the camera's databases.
    std::vector<std::string> replay_host_arguments(const sim::Database& database) const;

    DebugRoot root;
    sim::Tuning tuning = sim::sample_tuning();
    std::optional<ScopedProperty> recording;
    std::optional<sim::Camera> camera;

    std::filesystem::path csv_path;
    std::filesystem::path bin_dir;
    std::vector<std::string> lines;

private:
    void write_lines() const;
    ReplayLogs take_logs() const;
};

} // namespace awb::test
