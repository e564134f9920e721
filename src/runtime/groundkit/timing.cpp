#include "runtime/groundkit/timing.h"

#include <chrono>
#include <string>

#include "runtime/fixed_point.h"
#include "runtime/groundkit/console_log.h"
#include "runtime/log.h"

namespace awb {
namespace {

/// Lent by a sensor, which takes it back: sequentially consistent, against the count of lines in flight.
Ordered<awb_print_fn> timing_printer;

uint64_t monotonic_ns()
{
    return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void set_timing_printer(awb_print_fn print)
{
    timing_printer = print;
}

void share_stopwatch_reset(share_stopwatch_t& watch)
{
    watch = {};
}

void share_stopwatch_start(share_stopwatch_t& watch)
{
    watch.start = monotonic_ns();
}

void share_stopwatch_stop(share_stopwatch_t& watch, const char* label)
{
    watch.end = monotonic_ns();
    watch.last = static_cast<int64_t>(watch.end - watch.start);
    watch.sum += watch.last;
    ++watch.count;
    watch.average = div_trunc(watch.sum, static_cast<int64_t>(watch.count));
    share_stopwatch_print(watch, label);
}

void share_stopwatch_print(const share_stopwatch_t& watch, const char* label)
{
    const LineInFlight line;
    if (const awb_print_fn print = timing_printer)
        print(1, "diff : %9.9f us, sum:%9.9f us, avg:%9.9f us,  [%s] \n", share_ns_to_us(watch.last),
              share_ns_to_us(watch.sum), share_ns_to_us(watch.average), label);
}

double share_profile_mark(const char* name, bool print)
{
    using Clock = std::chrono::system_clock;
    static std::string section;
    static Clock::time_point section_start;
    static int line = 0;

    double milliseconds = 0.0;
    if (!section.empty()) {
        milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - section_start).count();
        if (print)
            share_log("[GroundKit] %d\t%s\t:\t%f\tms\n", line++, section.c_str(), milliseconds);
    }
    section = name ? name : "";
    section_start = Clock::now();
    return milliseconds;
}

} // namespace awb
