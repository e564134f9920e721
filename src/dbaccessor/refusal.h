// The log line of a refused call.
#pragma once

#include "runtime/groundkit/console_log.h"
#include "runtime/groundkit/status.h"

namespace awb {

/// The line is part of the interface, so `condition` and `source_file` are fixed words, which need not
/// be those of the code.
inline share_status_t log_refusal(const char* operation, share_status_t status, const char* condition,
                                  const char* source_file, int line, int (*print)(const char*, ...) = share_log)
{
    print("[ERROR] %s()->(%s): (%s) in %s(%d)\n", operation, share_status_name(status), condition, source_file, line);
    return status;
}

} // namespace awb
