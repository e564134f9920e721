// A LUT as text, for looking at a tuning.
#pragma once

#include <cstdint>

#include "lut/lut_pool.h"

namespace awb {

/// Prints a LUT of the main set through the process-wide printer.
void awb2_lut_print(const awb2_lut_pool_t& pool, uint32_t id);

} // namespace awb
