// One recorded call with its data read back, and the functions that repeat it.
#pragma once

#include <array>
#include <cstdint>

#include "debug/replay/buffer.h"
#include "debug/replay/context.h"
#include "debug/replay/csv.h"

namespace awb {

/// The data of one record. A value has become a buffer of four bytes, and what the record lacks is missing.
struct ReplayList {
    int32_t state = AWB_API_DUMP_REC_NONE;
    std::array<awb_api_dump_kind_t, kMaxRecordedParams> kinds{};
    std::array<ReplayBuffer, kMaxRecordedParams> data;
};

/// The replay works in `entry`, whose outputs should then equal those of `exit`.
struct RecordedCall {
    uint32_t sensor_index = 0;
    uint32_t id = 0; ///< of a control request, else 0
    const char* api_name = "";
    ReplayList entry;
    ReplayList exit;

    bool is_single() const { return entry.state == AWB_API_DUMP_REC_SINGLE; }
    bool is_paired() const { return entry.state == AWB_API_DUMP_REC_ENTRY && exit.state == AWB_API_DUMP_REC_EXIT; }
};

/// Reads the data of a record and of its exit record, which may be empty, and replays them.
ReplayCode awb_api_test_read_data(awb_api_test_ctx_t& context, const awb_api_test_record_t& entry,
                                  const awb_api_test_record_t& exit);

/// Repeats the call and judges its outputs.
ReplayCode awb_api_test_dispatch(awb_api_test_ctx_t& context, RecordedCall& call);

/// The same for a control request.
ReplayCode awb_api_test_algo_ctrl(awb_api_test_ctx_t& context, RecordedCall& call);

/// Switches the instance's test mode.
awb_result_t set_test_mode(uint32_t sensor_index, uint32_t on);

} // namespace awb
