/*
 * The printers are static functions without an object to write to, so what they receive goes into
 * file-level state that all objects of a class share. Constructing a LogCapture or a
 * CountingPrinters resets its own part of that state. Each part has its own mutex, so counted
 * calls do not mix with captured lines.
 */
#include "support/log_capture.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace awb::test {
namespace {

std::mutex mutex;
std::vector<std::string> captured;

std::mutex counting_mutex;
int counted_calls = 0;
std::string first_counted_format;

void count(const char* format)
{
    const std::scoped_lock lock(counting_mutex);
    // The old count is compared, so the first call since the reset stores its format and later
    // calls leave it alone.
    if (counted_calls++ == 0)
        first_counted_format = format;
}

[[gnu::format(printf, 1, 0)]] int keep(const char* format, va_list args)
{
    // Text beyond 8191 characters is cut from the kept line, though the returned length is that of
    // the full text. Formatting into a local buffer needs no lock.
    std::array<char, 8192> line;
    const int length = std::vsnprintf(line.data(), line.size(), format, args);
    const std::scoped_lock lock(mutex);
    captured.emplace_back(line.data());
    return length;
}

} // namespace

LogCapture::LogCapture()
{
    clear();
}

int LogCapture::print(int level, const char* format, ...)
{
    if (level == 0)
        return 0;
    va_list args;
    va_start(args, format);
    const int length = keep(format, args);
    va_end(args);
    return length;
}

int LogCapture::print_err(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = keep(format, args);
    va_end(args);
    return length;
}

std::vector<std::string> LogCapture::lines() const
{
    const std::scoped_lock lock(mutex);
    return captured;
}

std::string LogCapture::text() const
{
    std::string all;
    // lines() returns a copy made under the lock. Holding the mutex here as well would deadlock,
    // since it is not recursive.
    for (const std::string& line : lines())
        all += line + '\n';
    return all;
}

void LogCapture::clear()
{
    const std::scoped_lock lock(mutex);
    captured.clear();
}

CountingPrinters::CountingPrinters()
{
    const std::scoped_lock lock(counting_mutex);
    counted_calls = 0;
    first_counted_format.clear();
}

int CountingPrinters::print(int /*level*/, const char* format, ...)
{
    count(format);
    return 0;
}

int CountingPrinters::print_err(const char* format, ...)
{
    count(format);
    return 0;
}

int CountingPrinters::calls() const
{
    const std::scoped_lock lock(counting_mutex);
    return counted_calls;
}

std::string CountingPrinters::first_format() const
{
    const std::scoped_lock lock(counting_mutex);
    return first_counted_format;
}

} // namespace awb::test
