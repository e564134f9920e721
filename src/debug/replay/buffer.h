// Memory for the data of a recording.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "runtime/control.h"

namespace awb {

/// Zeroed bytes, aligned for any record. A damaged line may ask for gigabytes, which cost nothing until touched.
class ReplayBuffer {
public:
    ReplayBuffer() = default;

    /// With at least `room` bytes behind `data()`. Without memory it is missing.
    explicit ReplayBuffer(uint32_t size, uint32_t room = 0)
        : data_(std::calloc(std::max({size, room, 1u}), 1)), size_(data_ ? size : 0)
    {
    }

    explicit operator bool() const { return data_ != nullptr; }
    void* data() const { return data_.get(); }
    uint32_t size() const { return size_; }
    ControlInput view() const { return {data(), size_}; }

private:
    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };

    std::unique_ptr<void, Free> data_;
    uint32_t size_ = 0;
};

} // namespace awb
