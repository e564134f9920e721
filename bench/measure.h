#pragma once

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

/// What is wrong with what a run did, or empty when nothing is.
using Check = std::function<std::string()>;

/// Runs `work` in turn with the reference loop, so that both see the same machine, and reports its median time as
/// "passes" and how often a run allocates as "allocations". `check`, when given, is asked after every run, the warm-up
/// included, outside the time and the count: the first fault that it finds stops the benchmark with that error.
void measure(benchmark::State& state, const std::function<void()>& work, const Check& check = {});

} // namespace bench
