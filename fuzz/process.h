// What outlives an instance: the system properties, the simulation flag and the folder of the debug files.
#pragma once

#include "chroma_eq/life_cycle.h"
#include "fuzz/input.h"

namespace fuzz {

/// Undoes what the last run left, so that a finding shows again from its input alone.
void reset_process();

/// Sets one of the debug properties.
void set_property(Input& input);

/// Leaves a command of the test tool where the camera's next frame reads it. The camera must have been started
/// with the tool's channel open.
void post_autotest_command(Input& input);

/// Printers that format each line, so that its arguments are checked, and drop it.
awb_algo_ext_func_t silent_hooks();

} // namespace fuzz
