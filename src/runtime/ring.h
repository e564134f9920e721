// The last few values of something.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace awb {

template <typename T, int32_t Capacity = 8>
class Ring {
public:
    /// A full ring drops its oldest value.
    void push(const T& value)
    {
        newest_ = (newest_ + 1) % Capacity;
        slots_[newest_] = value;
        size_ = std::min(size_ + 1, Capacity);
    }

    int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == Capacity; }

    /// Age 0 is the newest value. The age is below size().
    const T& at_age(int32_t age) const { return slots_[(newest_ - age + Capacity) % Capacity]; }

    /// Both are -1 while the ring is empty.
    int32_t newest_slot() const { return newest_; }
    int32_t oldest_slot() const { return empty() ? -1 : (newest_ - size_ + 1 + Capacity) % Capacity; }

    /// The values by slot, which is by age only until the ring wraps.
    std::span<const T> slots() const { return std::span(slots_).first(size_); }

private:
    std::array<T, Capacity> slots_{};
    int32_t newest_ = -1;
    int32_t size_ = 0;
};

} // namespace awb
