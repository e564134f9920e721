// This program's operator new, which counts its blocks and can refuse one. For one thread only.
#pragma once

#include <cstdint>

namespace awb::test {

/// Blocks that have been allocated and not yet freed.
int64_t live_blocks();

/// Refuses one allocation. Only those made inside `run` count.
class AllocationFailure {
public:
    /// The first `granted` succeed, and so do all after the next.
    explicit AllocationFailure(int64_t granted) : granted_(granted) {}

    template <typename Function>
    auto run(Function function)
    {
        watch(&granted_);
        const auto result = function();
        watch(nullptr);
        return result;
    }

    bool has_struck() const { return granted_ < 0; }

private:
    static void watch(int64_t* countdown);

    int64_t granted_;
};

} // namespace awb::test
