// The files that debugging reads and writes at fixed places on a device, such as those under /data/vendor.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace awb {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Puts every debug file below `root`. The empty text, which is the default, leaves the paths as they are.
void set_debug_root(std::string_view root);

/// Where the file or folder with this device path really is.
std::string debug_path(std::string_view device_path);

/// Opens a debug file with an fopen mode; null when that fails.
File open_debug_file(std::string_view device_path, const char* mode);

} // namespace awb
