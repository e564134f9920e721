#include "runtime/locks.h"

#include <array>

#include "chroma_eq/types.h"

namespace awb {
namespace {

using awb_inst_mutex_table_t = std::array<std::array<std::mutex, AWB_MUTEX_NUM>, AWB_MAX_SENSORS>;

constinit awb_inst_mutex_table_t mutexes;

} // namespace

std::mutex* awb_get_inst_mutex(uint32_t sensor_index, awb_mutex_slot_t slot)
{
    return sensor_index < AWB_MAX_SENSORS && slot < AWB_MUTEX_NUM ? &mutexes[sensor_index][slot] : nullptr;
}

std::unique_lock<std::mutex> lock_instance(uint32_t sensor_index, awb_mutex_slot_t slot)
{
    std::mutex* mutex = awb_get_inst_mutex(sensor_index, slot);
    return mutex ? std::unique_lock(*mutex) : std::unique_lock<std::mutex>();
}

} // namespace awb
