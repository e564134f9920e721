#include "runtime/log.h"

#include <cstdarg>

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
    return {process_wide.print, process_wide.print_err, process_wide.log_level};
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
