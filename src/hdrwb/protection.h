// Keeps the passage from the long to the short exposure's gain within what the ISP can show without bands.
#pragma once

#include <cstdint>

#include "chroma_eq/hdr_registers.h"
#include "hdrwb/handle.h"

namespace awb {

struct HdrTransition {
    awb_gain_t le_gain;
    awb_gain_t se_gain;
    HdrNodes nodes;
    awb_slopes_t slopes{};
    uint8_t flags = 0; ///< HdrProtection
};

/// Gives the transition its slopes. One that would round to 0 moves the stop node. One above the tuned limit moves a
/// node or the short exposure's gain, as the tuning says.
HdrTransition hdrwb_protect_gain(const hdrwb_handle_t& handle, HdrTransition transition);

} // namespace awb
