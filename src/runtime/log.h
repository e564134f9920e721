// Logging through printers that the host may replace, and the process-wide copy of them.
#pragma once

#include <cstdint>

#include "chroma_eq/types.h"
#include "runtime/relaxed.h"

/// Prints through `printers.print` when `level` is not 0. Otherwise no argument is evaluated.
#define AWB_LOG_AT(printers, level, ...)                                                                               \
    do {                                                                                                               \
        if (const int awb_log_level = static_cast<int>(level); awb_log_level != 0) [[unlikely]] {                      \
            const awb_print_fn awb_log_print = (printers).print;                                                       \
            awb_log_print(awb_log_level, __VA_ARGS__);                                                                 \
        }                                                                                                              \
    } while (false)

/// Prints at the level of a Logger.
#define AWB_LOG(logger, ...) AWB_LOG_AT(logger, (logger).level, __VA_ARGS__)

/// Prints through `printers.print_err`, whatever the level.
#define AWB_LOG_ALWAYS(printers, ...) static_cast<void>((printers).print_err(__VA_ARGS__))

/// The three channels of a gain or colour as arguments of a log line.
#define AWB_RGB(triple) (triple).r, (triple).g, (triple).b

/// The same for the nine elements of a matrix.
#define AWB_MATRIX(m) (m)[0], (m)[1], (m)[2], (m)[3], (m)[4], (m)[5], (m)[6], (m)[7], (m)[8]

namespace awb {

/// The default printers write to the system log, the first only when `level` is not 0.
[[gnu::format(printf, 2, 3)]] int awb_default_print(int level, const char* format, ...);
[[gnu::format(printf, 1, 2)]] int awb_default_print_err(const char* format, ...);

/// The default hooks read and write the system properties.
int awb_default_property_get(const char* name, char* value);
int awb_default_property_set(const char* name, const char* value);

/// A pair of printers and the level to print at. Whoever logs keeps one, by value.
struct Logger {
    awb_print_fn print = awb_default_print;
    awb_print_err_fn print_err = awb_default_print_err;
    int32_t level = 0;

    /// The same printers at another level.
    Logger at(int32_t other_level) const { return {print, print_err, other_level}; }
};

/// A Logger whose level and printer a frame may change while other threads log.
struct SharedLogger {
    Relaxed<awb_print_fn> print = awb_default_print;
    awb_print_err_fn print_err = awb_default_print_err;
    Relaxed<int32_t> level;

    SharedLogger() = default;
    SharedLogger(const Logger& log) : print(log.print), print_err(log.print_err), level(log.level) {}

    Logger at(int32_t other_level) const { return {print, print_err, other_level}; }

    /// As it is now. The result is a temporary: keep it by value.
    operator Logger() const { return at(level); }
};

/// For the lines that show a pointer with %x.
inline unsigned low_bits(const void* pointer)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

/// The printers and hooks for code that has no instance at hand. They follow the instance that set them last.
struct awb_ext_func_global_t {
    Relaxed<bool> valid; ///< an instance has been copied in
    Relaxed<awb_print_fn> print = awb_default_print;
    Relaxed<awb_print_err_fn> print_err = awb_default_print_err;
    Relaxed<awb_property_get_fn> property_get = awb_default_property_get;
    Relaxed<awb_property_set_fn> property_set = awb_default_property_set;
    Relaxed<int32_t> log_level;
    Relaxed<uint32_t> is_sim;
    Relaxed<int32_t> owner = -1; ///< the sensor whose printers and hooks these are; -1 for the defaults
};

awb_ext_func_global_t& awb_ext_func_global_get();
void awb_ext_func_global_set_level(int32_t level);

/// The process-wide printers and level as they are now.
Logger global_logger();

/// Not 0 while the library runs in a simulation, where nothing is smoothed over time.
uint32_t awb_get_is_sim();
void awb_set_is_sim(uint32_t is_sim);

} // namespace awb
