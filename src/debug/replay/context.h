// The replay harness: repeats a recording through the exported functions and compares their outputs with the recorded
// ones. One tool drives it from one thread, so nothing here is locked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chroma_eq/api_test.h"
#include "chroma_eq/life_cycle.h"
#include "debug/control_plan.h"
#include "debug/recording_format.h"
#include "debug/replay/buffer.h"
#include "platform/debug_files.h"

namespace awb {

/// What an operation or the replay of a record comes to. A record with any code but the last four counts as unknown.
enum ReplayCode : uint32_t {
    kReplayOk = 0, ///< of a record: it is not one that is replayed
    kReplayMissing = 1,
    kReplayNoMemory = 2,
    kReplayMismatch = 3, ///< a path of a bad length, or an exit record that is not its entry's
    kReplayOpenFailed = 4,
    kReplayNoData = 5,
    kReplayWrongSize = 6, ///< becomes AWB_API_TEST_ERROR
    kReplayCallFailed = 8,
    kReplayNoRecording = 11,
    AWB_API_TEST_PASS = 12,
    AWB_API_TEST_FAIL = 13,
    AWB_API_TEST_SKIP = 14,
    AWB_API_TEST_ERROR = 15,
};

/// The bin file of one parameter of one call.
struct awb_api_test_file_node_t {
    uint32_t api_index;
    uint32_t position;
    std::string name;
    File file; ///< null until it could be opened
};

/// It is empty before awb_api_test_init and after awb_api_test_deinit.
struct awb_api_test_ctx_t {
    bool initialised = false;
    awb_algo_ext_func_t functions{}; ///< replace those of the recording process; `print2` stays null
    std::string db_path_map;
    std::string db_path_param;
    std::string csv_path;
    std::string bin_dir;

    File test_log; ///< a verdict for each record, and the summary
    std::string test_log_name;
    File main_log; ///< the details

    std::array<std::vector<awb_api_test_file_node_t>, kBinFileBuckets> file_nodes;
    std::array<ReplayBuffer, static_cast<size_t>(Kept::kNone)> kept; ///< by Kept, in the size of their first use

    awb_print_func_t printers() const { return {functions.print, functions.print_err}; }
    awb_db_paths_t db_paths() const { return {db_path_map.c_str(), db_path_param.c_str()}; }
};

/// Closes what is open, takes the recording's paths and opens both logs in the working directory.
ReplayCode awb_api_test_init(awb_api_test_ctx_t& context, const awb_api_test_init_t& init);

/// Takes effect only after awb_api_test_init.
ReplayCode awb_api_test_set_db_path(awb_api_test_ctx_t& context, const awb_api_test_db_paths_t& paths);

/// Replays every record. Gives the code of the last, or the reason why there was none.
ReplayCode awb_api_test_run(awb_api_test_ctx_t& context);

/// Closes the logs and the bin files. It frees the kept buffers, so the instance must run no frame afterwards.
void awb_api_test_deinit(awb_api_test_ctx_t& context);

/// Writes to the main log.
[[gnu::format(printf, 2, 3)]] void awb_api_test_log(const awb_api_test_ctx_t& context, const char* format, ...);

/// Writes to the test log and, at a level of 0 or less, to the console.
[[gnu::format(printf, 3, 4)]] void awb_api_test_result_log(const awb_api_test_ctx_t& context, int level,
                                                           const char* format, ...);

/// How the logs call a record's code.
const char* verdict_word(ReplayCode code);

} // namespace awb
