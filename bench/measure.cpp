#include "bench/measure.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/heap.h"
#include "bench/pass.h"
#include "simulator/scene.h"

namespace bench {
namespace {

/// Long enough for the gains to settle and for every buffer to be used once.
constexpr int kWarmUpRuns = 40;

template <class Work>
double seconds_of(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double seconds_of_a_pass()
{
    static const std::vector<awb_blk_stat_t> blocks(sim::kGridWidth * sim::kGridHeight, {1, 2, 3, 4});
    const auto pass = [] { benchmark::DoNotOptimize(sum_blocks(blocks.data(), blocks.size())); };
    pass(); // brings the blocks back into the cache
    return seconds_of(pass);
}

/// Whether `check` found a fault in the run just done, which then stops the benchmark.
bool refused(benchmark::State& state, const Check& check)
{
    if (!check)
        return false;
    const std::string fault = check();
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    return !fault.empty();
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

void measure(benchmark::State& state, const std::function<void()>& work, const Check& check)
{
    for (int run = 0; run < kWarmUpRuns; ++run) {
        work();
        if (refused(state, check))
            return;
    }

    std::vector<double> passes;
    std::size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const std::size_t before = allocation_count();
        const double seconds = seconds_of(work);
        allocations += allocation_count() - before;
        passes.push_back(seconds / seconds_of_a_pass());
        if (refused(state, check))
            return;
    }
    state.counters["passes"] = median(passes);
    state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
}

} // namespace bench
