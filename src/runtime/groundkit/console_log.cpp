#include "runtime/groundkit/console_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/debug_files.h"
#include "platform/system_log.h"

namespace awb {
namespace {

std::mutex file_mutex;
File log_file;

} // namespace

int share_log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = std::vprintf(format, args);
    va_end(args);

    va_start(args, format);
    system_log_vprint(LogPriority::kDebug, "QVR_LOG", format, args);
    va_end(args);

    const std::scoped_lock lock(file_mutex);
    if (log_file) {
        va_start(args, format);
        std::vfprintf(log_file.get(), format, args);
        va_end(args);
    }
    return length;
}

void share_log_set_file(const char* path)
{
    const std::scoped_lock lock(file_mutex);
    log_file.reset();
    if (path)
        log_file.reset(std::fopen(path, "w"));
}

} // namespace awb
