/*
 * Records capture frames to numbered files and replays them for comparison. A replay reads a file
 * into the frame's input before the estimate, keeps the recorded debug information as a reference,
 * and compares it with the new one afterwards. Both halves of a replayed frame use the same
 * number, which moves on in the second half. Two counters shared by all instances give the file
 * numbers.
 */
#include "core/frame/replay_files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/frame/frame.h"
#include "platform/debug_files.h"
#include "runtime/groundkit/paths.h"

namespace awb {
namespace {

using Path = std::array<char, 64>;

// Atomic because instances of several sensors share it. It names the file being replayed until
// verify_frame advances it.
std::atomic<int32_t> replayed_files;
std::atomic<int32_t> recorded_files;

Path record_path(int32_t number)
{
    Path path;
    std::snprintf(path.data(), path.size(), "/data/vendor/awb/ut_%d.dat", number);
    return path;
}

// Four bytes for each window: 64 by 48 windows are 3072, which gives 12288 bytes. Writing and
// reading both use this value, so the window must be the same in both runs for the offsets to
// agree.
size_t statistics_size(const awb_inst_t& inst)
{
    return size_t{4} * inst.window.window_count();
}

// Clears the property as well as the switch, and sets the counter back so that the next
// verification starts with ut_0.dat. As the switch is off from here on, write_replay_files does
// not compare the frame that found no file.
void end_verification(awb_inst_t& inst)
{
    AWB_LOG(inst.log, "AWB UT Verify finished \n");
    inst.ext.property_set("vendor.awb.debug.ut.verify", "0");
    replayed_files = 0;
    inst.switches.ut_verify = 0;
}

// The order of the three parts is the file format that read_replay_file relies on. True means that
// the file could be opened.
bool write_file(const awb_inst_t& inst, const Path& path)
{
    const File file = open_debug_file(path.data(), "wb");
    if (!file)
        return false;
    std::fwrite(&inst.frame.light_value, sizeof inst.frame.light_value, 1, file.get());
    // Without a working buffer this part is left out, and the debug information directly follows
    // the light value.
    if (inst.working_buf.blocks)
        std::fwrite(inst.working_buf.blocks->data(), 1, statistics_size(inst), file.get());
    std::fwrite(&inst.debug.info, 1, AWB_DBG_REPLAY_SIZE, file.get());
    return true;
}

/// The folder may be missing, so it is made for the next frame.
void report_unwritable(const awb_inst_t& inst, int line, const char* complaint, const Path& path)
{
    AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %5d:, [%d] %s : %s", inst.generation->frame->name, line, inst.sensor_index,
                   complaint, path.data());
    const int error = share_mkdir(debug_path("/data/vendor/awb").c_str());
    AWB_LOG(inst.log, "err = %d", error);
}

/// A frame that could not be written takes no number, as a replay ends at the first one that is missing.
void record_frame(const awb_inst_t& inst)
{
    const Path path = record_path(recorded_files);
    if (!write_file(inst, path))
        return report_unwritable(inst, inst.generation->frame->record_error_line, "fail to open ut dump file", path);
    ++recorded_files;
    AWB_LOG(inst.log, "AWB UT dump file : %s\n", path.data());
}

void verify_frame(const awb_inst_t& inst, const ReplayReference& reference)
{
    const int difference = std::memcmp(reference.data(), &inst.debug.info, reference.size());
    Path path;
    // The name tells the result: ut_ver_0_0.dat is a first frame that matched, ut_ver_2_-1.dat a
    // third one whose reference compared lower. memcmp promises just a sign, so the value is
    // clamped. The number advances even if this file cannot be opened, or the next frame would
    // replay the same input.
    std::snprintf(path.data(), path.size(), "/data/vendor/awb/ut_ver_%d_%d.dat", replayed_files++,
                  std::clamp(difference, -1, 1));
    if (write_file(inst, path))
        AWB_LOG(inst.log, "AWB UT verify dump file : %s\n", path.data());
    else
        report_unwritable(inst, inst.generation->frame->verify_error_line, "fail to open file to save file", path);
}

} // namespace

ReplayCounters replay_counters()
{
    // The counters are loaded one after the other, so they need not belong to the same moment
    // while another sensor is working.
    return {replayed_files, recorded_files};
}

void read_replay_file(awb_inst_t& inst, awb_main_input_t& in, ReplayReference& reference)
{
    if (in.stat_kind != AWB_STAT_KIND_CAPTURE)
        return;
    const Path path = record_path(replayed_files);
    const File file = open_debug_file(path.data(), "rb");
    if (!file)
        return end_verification(inst);

    AWB_LOG(inst.log, "AWB UT Verify : %s\n", path.data());
    const size_t stored = statistics_size(inst);
    // The bytes that the host's statistics buffer can take; a null buffer counts as no room, so
    // nothing is read into it.
    const size_t room = in.stat ? size_t{in.line_size} * inst.window.config.win_num_y : 0;
    // A read of size zero counts as success, since fread would return 0 for it and make the whole
    // file look broken.
    const auto read = [&](void* destination, size_t size) {
        return size == 0 || std::fread(destination, size, 1, file.get()) == 1;
    };
    // The seek goes to an absolute position because fewer statistics may be read than the file
    // holds. With 12288 bytes stored and room for 8192, it passes over the other 4096 to reach the
    // reference.
    const bool whole = read(&in.light_value, sizeof in.light_value) && read(in.stat, std::min(stored, room)) &&
                       std::fseek(file.get(), static_cast<long>(sizeof in.light_value + stored), SEEK_SET) == 0 &&
                       read(reference.data(), reference.size());
    // A partly read reference is cleared. The light value and statistics that were read before the
    // failure stay in the input.
    if (!whole)
        reference = {};
}

void write_replay_files(const awb_inst_t& inst, const awb_main_input_t& in, const ReplayReference& reference)
{
    // Switching recording off resets the number, so the next recording starts at file 0 again and
    // overwrites the earlier files.
    if (!inst.switches.ut_dump)
        recorded_files = 0;
    else if (inst.frame.stat_kind == AWB_STAT_KIND_CAPTURE)
        record_frame(inst);
    if (inst.switches.ut_verify && in.stat_kind == AWB_STAT_KIND_CAPTURE)
        verify_frame(inst, reference);
}

} // namespace awb
