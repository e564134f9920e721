// The extra colours of an estimate in the debug information.
#pragma once

#include "chroma_eq/debug_info.h"
#include "gen1/extra_color/detection.h"

namespace awb {

/// The first six that had any weight, and the last of those that the tuning only watches.
awb1_dbg_extra_colors_t record_extra_colors(const ExtraColors& colors, awb_rotation_t rotation);

} // namespace awb
