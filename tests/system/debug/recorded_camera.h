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

    /// Replay `lines` as they are now. The first does so on the camera's own instance.
    ReplayLogs replay();
    ReplayLogs replay_in_new_process() { return replay_in_new_process(camera->database()); }
    ReplayLogs replay_in_new_process(const sim::Database& database);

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
