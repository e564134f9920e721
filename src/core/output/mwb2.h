// Automatic white balance toward a colour temperature that the host chose.
#pragma once

#include "instance/instance.h"

namespace awb {

/// Scales the three targets of an estimate by how far the chosen temperature lies from the estimated one. Only in
/// AWB mode 11.
void apply_mwb2_shift(awb_inst_t& inst);

} // namespace awb
