// Records a short stream, damages the index and the data of the recording, and replays it.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debug/recorder.h"
#include "debug/replay/csv.h"
#include "fuzz/process.h"
#include "fuzz/requests.h"
#include "platform/debug_files.h"
#include "platform/system_properties.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Recording {
    fs::path index;
    std::vector<std::string> lines;

    fs::path bin_dir() const { return index.parent_path() / "bin/"; }
};

void record(Input& input)
{
    // Set before the dump and the camera are created, so it holds from the camera's first call on.
    // It is reset below, before replay() runs.
    awb::system_property_set(awb::kRecorderProperty, "1");
    awb_dump_create(0);
    Rig rig(base_tuning(), choose_setup(input));
    for (std::uint32_t requests = input.below(6); requests > 0; --requests)
        any_request(rig, input);
    film(rig, input);
    if (input.one_in(3))
        read_results(rig);
    request(rig, AWB_ALGO_CTRL_FREE_WORKING_BUF);
    awb::system_property_set(awb::kRecorderProperty, "");
}

// A separator at the end adds no empty part: "a,b," gives two parts, while "a,,b" gives three.
// Empty text, or a file that did not open, gives none.
std::vector<std::string> split(std::istream&& text, char separator)
{
    std::vector<std::string> parts;
    for (std::string part; std::getline(text, part, separator);)
        parts.push_back(part);
    return parts;
}

// Takes the first match in whatever order the directory is listed. Without a match the result has
// no lines, and run() then stops before the replay.
Recording find_recording()
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(awb::debug_path("data"))) {
        if (entry.path().extension() == ".csv" && entry.path().filename().string().starts_with("awb_process"))
            return {entry.path(), split(std::ifstream(entry.path()), '\n')};
    }
    return {};
}

void damage_data(const Recording& recording, const std::string& line, Input& input)
{
    const auto params = awb::awb_api_test_parse_line(line).params;
    if (params.empty())
        return;
    const awb::awb_api_test_param_t& param = input.pick(params);
    std::fstream file(recording.bin_dir() / param.file_name, std::ios::in | std::ios::out | std::ios::binary);
    // Reads no more than the size of awb_init_input_t, however large a size the line claims, as
    // the line may already be damaged itself.
    std::vector<char> data(std::min<std::uint32_t>(param.size, sizeof(awb_init_input_t)));
    const auto offset = static_cast<std::streamoff>(param.offset);
    // A missing file or a range beyond its end fails here and leaves the data as it was.
    if (!file.seekg(offset).read(data.data(), std::ssize(data)))
        return;
    input.edit_once(std::as_writable_bytes(std::span(data)));
    // A file stream that was just read needs a seek before it can be written, and this one also
    // returns to the start of the range.
    file.seekp(offset).write(data.data(), std::ssize(data));
}

/// Another number, or the field of another line, such as its call or one of its files.
void damage_field(std::string& line, const std::string& other_line, Input& input)
{
    std::vector<std::string> fields = split(std::istringstream(line), ',');
    const std::vector<std::string> others = split(std::istringstream(other_line), ',');
    if (fields.empty())
        return;
    const std::size_t position = input.below(fields.size());
    std::string& field = fields[position];
    // Text that is no number reads as 0, so a file name can turn into a number from -8 to 8 below.
    auto number = static_cast<std::int32_t>(std::strtol(field.c_str(), nullptr, 10));
    if (input.one_in(3) && position < others.size()) {
        field = others[position];
    } else if (input.one_in(2)) {
        field = std::to_string(number + static_cast<int>(input.below(17)) - 8);
    } else {
        input.edit_once(bytes_of(number));
        field = std::to_string(number);
    }
    // Each field gets a comma after it, so "a,b" comes back as "a,b,", which split() reads as the
    // same two fields.
    line.clear();
    for (const std::string& each : fields)
        line += each + ',';
}

void damage(Recording& recording, Input& input)
{
    std::vector<std::string>& lines = recording.lines;
    // There is a line to choose, because run() stops on a recording without lines and no damage
    // removes one.
    const std::size_t position = input.below(lines.size());
    std::string& line = lines[position];
    const std::string other = input.pick(lines);
    // Of the twelve values, one each goes to the length, the bytes and an inserted line, three go
    // to a field and six to the data file.
    switch (input.below(12)) {
    case 0:
        line.resize(input.below(2 * line.size()), ',');
        break;
    case 1:
        input.edit_once(std::as_writable_bytes(std::span(line)));
        break;
    case 2:
        lines.insert(lines.begin() + position, other);
        break;
    case 3:
    case 4:
    case 5:
        damage_field(line, other, input);
        break;
    default:
        damage_data(recording, line, input);
    }
}

void replay(const Recording& recording)
{
    const awb_algo_ext_func_t hooks = silent_hooks();
    awb_api_test_init_t init{.print = hooks.print, .print_err = hooks.print_err};
    // copy() writes no terminator. The record starts as zeros and its last byte is left alone, so
    // a long path is cut but still ends.
    recording.index.string().copy(init.csv_path, sizeof init.csv_path - 1);
    recording.bin_dir().string().copy(init.bin_dir, sizeof init.bin_dir - 1);
    awb_api_test_db_paths_t paths{};
    base_database()->map_path().copy(paths.key_map, sizeof paths.key_map - 1);
    base_database()->awb_path().copy(paths.parameters, sizeof paths.parameters - 1);

    awb_algo_api_test_create(0);
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_INIT, &init, sizeof init);
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_SET_DB_PATH, &paths, sizeof paths);
    awb_algo_api_test_ctrl(0, AWB_API_TEST_OP_RUN, nullptr, 0);
    awb_algo_api_test_destroy(0);

    // A damaged line may name any sensor.
    for (std::uint32_t sensor = 0; sensor < AWB_MAX_SENSORS; ++sensor)
        awb_algo_destroy(sensor);
}

} // namespace

void run(Input& input)
{
    record(input);
    Recording recording = find_recording();
    if (recording.lines.empty())
        return;
    for (int damages = 0; damages < 12 && !input.empty(); ++damages)
        damage(recording, input);
    {
        // The stream closes at the end of this block, so the replay finds the lines in the file
        // and none left in a buffer. Damaged data is already on disk by then, as damage_data()
        // writes it at once.
        std::ofstream index(recording.index);
        for (const std::string& line : recording.lines)
            index << line << '\n';
    }
    replay(recording);
}

} // namespace fuzz
