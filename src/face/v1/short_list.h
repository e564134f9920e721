// A list with room for a few items, which neither allocates nor costs anything to clear.
#pragma once

#include <array>
#include <cstdint>

namespace awb {

template <typename T, int32_t Capacity>
class ShortList {
public:
    /// There must be room.
    T& push_back(const T& item) { return items_[size_++] = item; }
    void clear() { size_ = 0; }

    int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](int32_t index) { return items_[index]; }
    const T& operator[](int32_t index) const { return items_[index]; }

    /// A blank item where the list has none.
    T at_or_blank(int32_t index) const { return index < size_ ? items_[index] : T{}; }

    T* begin() { return items_.data(); }
    T* end() { return begin() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return begin() + size_; }

private:
    std::array<T, Capacity> items_{};
    int32_t size_ = 0;
};

} // namespace awb
