// The system log. A port to a device replaces system_log.cpp.
#pragma once

#include <cstdarg>

namespace awb {

enum class LogPriority { kVerbose = 2, kDebug = 3, kInfo = 4, kWarning = 5, kError = 6 };

/// Writes one whole line under `tag` and returns the length of its text.
[[gnu::format(printf, 3, 0)]] int system_log_vprint(LogPriority priority, const char* tag, const char* format,
                                                    va_list args);

} // namespace awb
