// The parts of an instance that layers above this one make and use. Each is null until then.
#pragma once

#include "instance/owned.h"

namespace awb {

struct awb1_only_part_t;
struct awb2_only_part_t;
struct awb_debug_control_t;
struct awb_sync_state_t;
struct hdrwb_handle_t;

struct Modules {
    Owned<awb1_only_part_t> gen1;
    Owned<awb2_only_part_t> gen2;
    Owned<hdrwb_handle_t> hdrwb;
    Owned<awb_sync_state_t> sync; ///< written under AWB_MUTEX_MAIN
    Owned<awb_debug_control_t> debug_control;
};

} // namespace awb
