// A stopwatch and a profiler of consecutive sections.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"

namespace awb {

/// Times are nanoseconds of the monotonic clock.
struct share_stopwatch_t {
    int64_t last = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    int64_t sum = 0;
    int64_t average = 0;
    uint64_t count = 0;
};

/// The printer of the stopwatch, which is silent until it is set.
void set_timing_printer(awb_print_fn print);

void share_stopwatch_reset(share_stopwatch_t& watch);
void share_stopwatch_start(share_stopwatch_t& watch);

/// Counts the time since the start and prints the figures.
void share_stopwatch_stop(share_stopwatch_t& watch, const char* label);
void share_stopwatch_print(const share_stopwatch_t& watch, const char* label);

constexpr float share_ns_to_ms(int64_t nanoseconds)
{
    return static_cast<float>(nanoseconds) / 1e6f;
}

constexpr float share_ns_to_us(int64_t nanoseconds)
{
    return static_cast<float>(nanoseconds) / 1e3f;
}

/// Ends the current section and starts one called `name`. Returns the milliseconds of the ended one, 0 when it had no
/// name. The sections are process-wide: use them from one thread.
double share_profile_mark(const char* name, bool print);

} // namespace awb
