// The mutexes of each sensor. They outlive its instance.
#pragma once

#include <cstdint>
#include <mutex>

namespace awb {

enum awb_mutex_slot_t : uint32_t {
    AWB_MUTEX_DBG_INFO = 0, ///< the debug information: its backup by the frame and its copy to the host
    AWB_MUTEX_MAIN = 1,     ///< the statistics buffers and the multi-camera sync state
    AWB_MUTEX_API_DUMP = 2, ///< the API recorder
    AWB_MUTEX_AIMA = 3,     ///< the input of the colour-map assist
    AWB_MUTEX_NUM
};

/// Null for a sensor index or slot out of range.
std::mutex* awb_get_inst_mutex(uint32_t sensor_index, awb_mutex_slot_t slot);

/// Holds that mutex, or nothing when there is none.
[[nodiscard]] std::unique_lock<std::mutex> lock_instance(uint32_t sensor_index, awb_mutex_slot_t slot);

} // namespace awb
