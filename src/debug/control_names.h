// The names by which a recording knows the control ids.
#pragma once

#include <cstdint>

namespace awb {

/// The enumerator's name. An id beyond the last has that of AWB_ALGO_CTRL_MAX_NUM.
const char* awb_ctrl_id_name(uint32_t id);

} // namespace awb
