#include "runtime/log.h"

#include <chrono>
#include <cstdarg>
#include <mutex>
#include <thread>

#include "platform/system_log.h"
#include "platform/system_properties.h"

namespace awb {
namespace {

constexpr char kLogTag[] = "awb_algo_log";

constinit awb_ext_func_global_t process_wide;

} // namespace

int awb_default_print(int level, const char* format, ...)
{
    if (level == 0)
        return 0;
    va_list args;
    va_start(args, format);
    const int length = system_log_vprint(LogPriority::kDebug, kLogTag, format, args);
    va_end(args);
    return length;
}

int awb_default_print_err(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = system_log_vprint(LogPriority::kDebug, kLogTag, format, args);
    va_end(args);
    return length;
}

int awb_default_property_get(const char* name, char* value)
{
    return system_property_get(name, value);
}

int awb_default_property_set(const char* name, const char* value)
{
    return system_property_set(name, value);
}

awb_ext_func_global_t& awb_ext_func_global_get()
{
    return process_wide;
}

void awb_ext_func_global_set_level(int32_t level)
{
    process_wide.log_level = level;
}

Logger global_logger()
{
    return {.level = process_wide.log_level, .process_wide = true};
}

// All sequentially consistent, against the printers that a wait has just replaced. A line either counts itself in a
// round before the wait looks at that round, or reads the printers after they were replaced.
constinit std::atomic<unsigned> LineInFlight::current_round_ = 0;
constinit std::atomic<int> LineInFlight::lines_[2] = {0, 0};

LineInFlight::LineInFlight()
{
    for (;;) {
        round_ = current_round_.load() % 2;
        lines_[round_].fetch_add(1);
        // A new round began before this line counted itself: the wait may have found its round empty already.
        if (current_round_.load() % 2 == round_)
            return;
        lines_[round_].fetch_sub(1);
    }
}

void LineInFlight::wait_for_lines_under_way()
{
    // One wait at a time, so that the round it empties is not the one that the next wait starts.
    static std::mutex one_at_a_time;
    const std::scoped_lock lock(one_at_a_time);
    const unsigned last_round = current_round_.fetch_add(1) % 2;
    // A line is one call of a printer; at first it is worth only a yield.
    constexpr int kYieldsBeforeSleeping = 1000;
    for (int attempt = 0; lines_[last_round].load() != 0; ++attempt) {
        if (attempt < kYieldsBeforeSleeping)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void LinePrinters::take_process_wide()
{
    in_flight_.emplace();
    print = process_wide.print;
    print_err = process_wide.print_err;
}

uint32_t awb_get_is_sim()
{
    return process_wide.is_sim;
}

void awb_set_is_sim(uint32_t is_sim)
{
    process_wide.is_sim = is_sim;
}

} // namespace awb
