// Unit-test files: each capture frame is recorded to a numbered file, or replayed from one and compared with it.
//
// A file holds the light value, four bytes of the converted statistics for each window, and the start of the debug
// information. The numbers count for the whole process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "instance/instance.h"

namespace awb {

/// The start of the debug information as it was recorded.
using ReplayReference = std::array<std::byte, AWB_DBG_REPLAY_SIZE>;

struct ReplayCounters {
    int32_t replayed;
    int32_t recorded;
};

ReplayCounters replay_counters();

/// Puts the next file's light value and statistics in place of a capture frame's. After the last file it turns
/// verification off.
void read_replay_file(awb_inst_t& inst, awb_main_input_t& in, ReplayReference& reference);

/// Writes the record file and the verification file of a capture frame, each while its switch is on.
void write_replay_files(const awb_inst_t& inst, const awb_main_input_t& in, const ReplayReference& reference);

} // namespace awb
