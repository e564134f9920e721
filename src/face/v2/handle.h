// All that face white balance version 2 keeps for one sensor.
#pragma once

#include <cstdint>
#include <vector>

#include "face/control_table.h"

namespace awb {

struct face_v2_handle_t : FaceHandleBase {
    std::vector<int32_t> stat_buf;
    std::vector<int32_t> aifa_buf;
};

} // namespace awb
