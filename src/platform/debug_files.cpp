#include "platform/debug_files.h"

#include <mutex>

namespace awb {
namespace {

std::mutex root_mutex;
std::string debug_root;

} // namespace

void set_debug_root(std::string_view root)
{
    const std::scoped_lock lock(root_mutex);
    debug_root = root;
}

std::string debug_path(std::string_view device_path)
{
    const std::scoped_lock lock(root_mutex);
    std::string path = debug_root;
    if (!path.empty() && !device_path.starts_with('/'))
        path += '/';
    return path.append(device_path);
}

File open_debug_file(std::string_view device_path, const char* mode)
{
    return File(std::fopen(debug_path(device_path).c_str(), mode));
}

} // namespace awb
