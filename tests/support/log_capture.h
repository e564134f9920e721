// Printers that keep what they are given.
#pragma once

#include <string>
#include <vector>

#include "chroma_eq/life_cycle.h"
#include "runtime/log.h"

namespace awb::test {

/// Gathers the lines of its two printers, from any thread. There is one capture at a time.
class LogCapture {
public:
    /// Starts with no lines, whatever an earlier capture kept.
    LogCapture();

    /// The two printers that the library calls. A line at level 0 is not kept.
    [[gnu::format(printf, 2, 3)]] static int print(int level, const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static int print_err(const char* format, ...);

    /// A logger whose printers are these two.
    Logger logger(int32_t level = 1) const { return {print, print_err, level}; }

    /// The lines kept since the capture began or was last cleared.
    std::vector<std::string> lines() const;

    /// All lines, each followed by a line break.
    std::string text() const;

    /// Forgets the lines kept so far.
    void clear();
};

/// Hooks that give the library the capture's printers, and the defaults for the rest.
inline constexpr awb_algo_ext_func_t kCapturingHooks{.print = LogCapture::print, .print_err = LogCapture::print_err};

/// Printers that only count their calls, from any thread, at any level, and keep the format of the first. For a host
/// that has a second camera beside the captured one.
class CountingPrinters {
public:
    /// Starts again from no call.
    CountingPrinters();

    static int print(int level, const char* format, ...);
    static int print_err(const char* format, ...);
    static constexpr awb_algo_ext_func_t hooks() { return {.print = print, .print_err = print_err}; }

    int calls() const;
    std::string first_format() const;
};

} // namespace awb::test
