#pragma once

#include <functional>

#include <benchmark/benchmark.h>

namespace bench {

/// Runs `work` in turn with the reference loop, so that both see the same machine, and reports its median time as
/// "passes" and how often a run allocates as "allocations".
void measure(benchmark::State& state, const std::function<void()>& work);

} // namespace bench
