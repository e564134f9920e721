// Logging through printers that the host may replace, and the process-wide copy of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"
#include "runtime/relaxed.h"

/// Prints through `printers.print` when `level` is not 0. Otherwise no argument is evaluated.
#define AWB_LOG_AT(printers, level, ...)                                                                               \
    do {                                                                                                               \
        if (const int awb_log_level = static_cast<int>(level); awb_log_level != 0) [[unlikely]] {                      \
            const ::awb::LinePrinters awb_line(printers);                                                              \
            awb_line.print(awb_log_level, __VA_ARGS__);                                                                \
        }                                                                                                              \
    } while (false)

/// Prints at the level of a Logger.
#define AWB_LOG(logger, ...) AWB_LOG_AT(logger, (logger).level, __VA_ARGS__)

/// Prints through `printers.print_err`, whatever the level.
#define AWB_LOG_ALWAYS(printers, ...) static_cast<void>(::awb::LinePrinters(printers).print_err(__VA_ARGS__))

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
    /// Each line takes the process-wide printers as they are when it prints, and never these two.
    bool process_wide = false;

    /// The same printers at another level.
    Logger at(int32_t other_level) const { return {print, print_err, other_level, process_wide}; }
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
    // The printers are sequentially consistent, against the count of lines in flight: see LineInFlight.
    Ordered<awb_print_fn> print = awb_default_print;
    Ordered<awb_print_err_fn> print_err = awb_default_print_err;
    Relaxed<awb_property_get_fn> property_get = awb_default_property_get;
    Relaxed<awb_property_set_fn> property_set = awb_default_property_set;
    Relaxed<int32_t> log_level;
    Relaxed<uint32_t> is_sim;
    Relaxed<int32_t> owner = -1; ///< the sensor whose printers and hooks these are; -1 for the defaults
};

awb_ext_func_global_t& awb_ext_func_global_get();
void awb_ext_func_global_set_level(int32_t level);

/// The process-wide printers, which each line looks up anew, at the process-wide level as it is now.
Logger global_logger();

/// Counts a line as in flight while it lives. A line that prints through a printer that a sensor lent to the process
/// counts itself before it reads that printer, and until the printer has returned. A sensor that takes its printers
/// back puts others in their place and then waits for the lines in flight. Each waits only for lines already under
/// way: a line counts itself in the current round, and a wait starts a new round and waits until the last one is empty.
class LineInFlight {
public:
    LineInFlight();
    ~LineInFlight() { lines_[round_].fetch_sub(1, std::memory_order_release); }
    LineInFlight(const LineInFlight&) = delete;
    LineInFlight& operator=(const LineInFlight&) = delete;

    /// Returns once no line that may have read a printer before the call is left. The caller must not be in a line
    /// itself.
    static void wait_for_lines_under_way();

private:
    static std::atomic<unsigned> current_round_;
    static std::atomic<int> lines_[2];
    unsigned round_;
};

/// The printers of one line, for as long as it prints.
class LinePrinters {
public:
    /// Printers that the caller keeps for itself.
    template <typename Printers>
    explicit LinePrinters(const Printers& printers) : print(printers.print), print_err(printers.print_err)
    {
    }

    explicit LinePrinters(const Logger& log) : print(log.print), print_err(log.print_err)
    {
        if (log.process_wide) [[unlikely]]
            take_process_wide();
    }

    awb_print_fn print;
    awb_print_err_fn print_err;

private:
    void take_process_wide();

    std::optional<LineInFlight> in_flight_;
};

/// Not 0 while the library runs in a simulation, where nothing is smoothed over time.
uint32_t awb_get_is_sim();
void awb_set_is_sim(uint32_t is_sim);

} // namespace awb
