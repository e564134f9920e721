// The log of the utility module and of the parameter databases.
#pragma once

namespace awb {

/// Writes to standard output, the system log and the log file if there is one. Returns the length of the text.
[[gnu::format(printf, 1, 2)]] int share_log(const char* format, ...);

/// Closes the log file and, unless `path` is null, starts a new one there.
void share_log_set_file(const char* path);

} // namespace awb
