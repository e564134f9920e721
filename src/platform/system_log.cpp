#include "platform/system_log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace awb {

namespace {

char letter_of(LogPriority priority)
{
    switch (priority) {
    case LogPriority::kVerbose:
        return 'V';
    case LogPriority::kDebug:
        return 'D';
    case LogPriority::kInfo:
        return 'I';
    case LogPriority::kWarning:
        return 'W';
    case LogPriority::kError:
        return 'E';
    }
    return '?';
}

} // namespace

int system_log_vprint(LogPriority priority, const char* tag, const char* format, va_list args)
{
    std::array<char, 4096> buffer;
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (length < 0)
        return length;

    std::string_view text(buffer.data(), std::min<size_t>(length, buffer.size() - 1));
    while (text.ends_with('\n'))
        text.remove_suffix(1);
    // One call holds the stream's lock for the whole line, so threads do not interleave. The letter is the
    // priority, as a device's log shows it.
    std::fprintf(stderr, "%c/%s: %.*s\n", letter_of(priority), tag, static_cast<int>(text.size()), text.data());
    return length;
}

} // namespace awb
