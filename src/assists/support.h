// What the three assists are built from: their handle tables, their stored tuning and a few small sums.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "runtime/detection.h"
#include "runtime/groundkit/scramble.h"
#include "runtime/interpolate.h"
#include "runtime/log.h"

namespace awb {

/// One handle per sensor index. Any other index has none.
template <typename Handle>
class HandleList {
public:
    Handle* find(uint32_t sensor_index) const
    {
        return sensor_index < slots_.size() ? slots_[sensor_index].get() : nullptr;
    }

    /// Null when the index is out of range or memory is short.
    Handle* find_or_create(uint32_t sensor_index)
    {
        if (sensor_index < slots_.size() && !slots_[sensor_index])
            slots_[sensor_index].reset(new (std::nothrow) Handle());
        return find(sensor_index);
    }

    void erase(uint32_t sensor_index)
    {
        if (sensor_index < slots_.size())
            slots_[sensor_index].reset();
    }

private:
    std::array<std::unique_ptr<Handle>, AWB_MAX_SENSORS> slots_;
};

/// `object = {}` for what is too large for a temporary on the stack.
template <typename T>
void renew(T& object)
{
    std::destroy_at(&object);
    std::construct_at(&object);
}

/// The plain form of a tuning that is stored under `key`, which is not 0.
template <typename Tuning>
Tuning unscrambled(uint32_t key, const Tuning& stored)
{
    if (key == NVRAM_KEY_PLAIN)
        return stored;
    std::array<uint32_t, sizeof(Tuning) / sizeof(uint32_t)> words;
    std::memcpy(words.data(), &stored, sizeof words);
    share_unscramble_words(&key, words.data(), words.size(), words.data());
    return std::bit_cast<Tuning>(words);
}

/// The debug property's say in whether an assist is on.
enum ForceMode : int32_t { kForceOn = 1, kForceOff = 2 };

/// Whether results are smoothed over time.
inline bool smooths(uint32_t speed_mode)
{
    return speed_mode != 0 && awb_get_is_sim() == 0;
}

constexpr bool is_light(int32_t code)
{
    return code >= 0 && code < AWB_LIGHT_NUM;
}

constexpr int32_t gap(int32_t a, int32_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace awb
