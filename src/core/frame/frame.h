// One call of the per-frame function, from the main input to the output record. Both generations run this.
#pragma once

#include <cstdint>

#include "instance/instance.h"
#include "instance/slot.h"

namespace awb {

/// Where the frames of the two generations differ.
struct FrameSteps {
    /// The entry's name, and the numbers by which tools know its error lines.
    const char* name;
    int state_error_line;
    int record_error_line;
    int verify_error_line;

    /// While frames are recorded or verified: makes this one independent of those before it.
    void (*isolate_frame)(awb_inst_t& inst, const awb_main_input_t& in);
    /// Optional: its own fields of the output.
    void (*complete_info)(const awb_inst_t& inst, awb_info_t& info);

    // Both run under AWB_MUTEX_DBG_INFO: the first after each estimate, the second in each frame that a detector paces.
    void (*backup_dbg_info)(awb_inst_t& inst);
    void (*backup_dbg_frm_info)(awb_inst_t& inst);

    /// Adds the frame's summary to the log buffer.
    void (*log_summary)(const awb_inst_t& inst, const ReformattedGains& gains);
};

/// E_LIBAWB_STATEMACHINE_ERROR before initialisation, or the failure of the scheduler. Either leaves `out` as it is.
awb_result_t process_frame(awb_algo_handle_t& slot, const awb_main_input_t& in, awb_output_t& out);

} // namespace awb
