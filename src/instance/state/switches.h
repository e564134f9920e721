// How an instance reaches the outside for debugging, and the switches that it reads there.
#pragma once

#include <cstdint>

#include "runtime/log.h"
#include "runtime/relaxed.h"

namespace awb {

/// The host's functions other than the two printers in use, which are in `awb_inst_t::log`. None is ever null.
struct ExternalFunctions {
    awb_property_get_fn property_get = awb_default_property_get;
    awb_property_set_fn property_set = awb_default_property_set;
    awb_print_fn printer_a = awb_default_print;
    awb_print_fn printer_b = awb_default_print; ///< in use while the log type is 1
};

/// The debug properties as last read. The log level is in `awb_inst_t::log`.
struct DebugSwitches {
    // The threads that post read these two, while a frame may be taking them anew.
    Relaxed<int32_t> trace;     ///< trace sections of the frame and its stages
    Relaxed<int32_t> auto_test; ///< the level of the lines for automatic test tools

    int32_t perframe_prop_check = 0; ///< not 0: every frame reads these again
    int32_t trace_db = 0;            ///< trace sections of database loads
    int32_t multi_frame_disable = 0; ///< 1: a whole estimate in every frame; the host can set it too
    int32_t fps_ctrl_disable = 0;    ///< not 0: ignore the host's dynamic cycle
    int32_t alg_log_level = 0;       ///< 1: a summary line for every frame
    int32_t dump_interface = 0;      ///< not 0: the API recorder runs
    int32_t vgamma_enable = 0;
    int32_t vgamma_ct = 0;
    int32_t vgamma_tp = 0;
    int32_t rwb = 0; ///< 1 forces the non-Bayer path on, 2 off
    int32_t cache_disable = 0;
    int32_t cache_log_level = 0;
    int32_t latency_disable = 0;
    int32_t latency_log_level = 0;
    int32_t hdrwb_disable = 0;
    int32_t ut_verify = 0;
    int32_t ut_dump = 0;
    int32_t log_type = 0;
    int32_t dump_enable = 0; ///< not 0: every frame writes its debug blocks to a file
    int32_t gain_option = 0; ///< as the property has it; `DebugState::gain_option` is the one in force
};

} // namespace awb
