// What a developer can do to a frame's output: override its gains and dump its debug blocks.
#pragma once

#include "instance/instance.h"

namespace awb {

/// Takes the debug gain option from its property or, when that is 0, from the tools' channel.
void awb_update_dbg_gain_option(awb_inst_t& inst);

/// `gain`, or the developer's in its place when the option in force has `bit`.
[[nodiscard]] awb_gain_t debug_set_awbgain(const awb_inst_t& inst, DebugGainOption bit, const awb_gain_t& gain);

/// Writes the two debug blocks to a numbered file while the dump switch is on.
void dbg_proc(const awb_inst_t& inst);

/// Brings `inst.debug.handle_info` up to date.
void awb_update_awb_info(awb_inst_t& inst);

} // namespace awb
