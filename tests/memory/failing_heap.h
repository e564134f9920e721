// This program's operator new, which counts its blocks and can refuse one. For one thread only.
#pragma once

#include <cstdint>

namespace awb::test {

/// Blocks that have been allocated and not yet freed.
int64_t live_blocks();

/// Whether memory runs out for one allocation, or for good.
enum class Refusal { kOne, kEveryLaterOne };

/// Refuses one allocation, or every one from some point on. Only those made inside `run` count.
class AllocationFailure {
public:
    /// The first `granted` succeed. The next is refused, and so are all after it with `kEveryLaterOne`.
    explicit AllocationFailure(int64_t granted, Refusal refusal = Refusal::kOne) : granted_(granted), refusal_(refusal)
    {
    }

    template <typename Function>
    auto run(Function function)
    {
        watch(&granted_, refusal_);
        const auto result = function();
        watch(nullptr, refusal_);
        return result;
    }

    bool has_struck() const { return granted_ < 0; }

private:
    static void watch(int64_t* countdown, Refusal refusal);

    int64_t granted_;
    Refusal refusal_;
};

} // namespace awb::test
