// Other programs. Each call waits until its program has ended, and lets its standard error through.
#pragma once

#include <string>

#include "hosttools/text.h"

namespace share {

/// The standard output of a shell command line. `status` gets its wait status, unless it could not be started.
std::string runCommand(const std::string& command, int* status = nullptr);

/// Whether one ping gets a reply within a second. No shell sees `host`.
bool isHostReachable(const std::string& host);

/// The serial numbers of the devices that adb reports as connected or offline.
Strings listAdbDevices();

} // namespace share
