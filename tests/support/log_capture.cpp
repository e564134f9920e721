#include "support/log_capture.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace awb::test {
namespace {

std::mutex mutex;
std::vector<std::string> captured;

[[gnu::format(printf, 1, 0)]] int keep(const char* format, va_list args)
{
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
    for (const std::string& line : lines())
        all += line + '\n';
    return all;
}

void LogCapture::clear()
{
    const std::scoped_lock lock(mutex);
    captured.clear();
}

} // namespace awb::test
