#include "runtime/groundkit/paths.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace awb {
namespace {

constexpr char kInstallRootVariable[] = "QVR_INSTALL_SLASH";
constexpr char kCurrentDir[] = ".";

std::string find_tmp_dir()
{
    constexpr size_t kLongestDir = 127;
    if (const char* dir = std::getenv("TMPDIR"))
        return std::strlen(dir) <= kLongestDir ? dir : kCurrentDir;
    return share_exists("/tmp") ? "/tmp" : kCurrentDir;
}

} // namespace

bool share_exists(const char* path)
{
    struct stat status;
    return path && stat(path, &status) == 0;
}

int share_mkdir(const char* path)
{
    return mkdir(path, 0777);
}

const char* share_get_install_dir()
{
    if (const char* root = std::getenv(kInstallRootVariable))
        return root;
    return share_exists("/vendor/bin/tandemrun/DataSet") ? "/vendor/bin/tandemrun" : kCurrentDir;
}

const char* share_get_python()
{
    const char* python = std::getenv("PATH_PYTHON");
    return python ? python : "python3";
}

const char* share_get_lib_dir()
{
    const char* root = std::getenv(kInstallRootVariable);
    if (!root)
        return share_exists("/vendor") ? "/vendor/lib64" : kCurrentDir;
    constexpr size_t kLongestRoot = 244;
    static const std::string dir = std::strlen(root) <= kLongestRoot ? std::string(root) + "/bin/arm64" : kCurrentDir;
    return dir.c_str();
}

const char* share_get_tmp_dir()
{
    static const std::string dir = find_tmp_dir();
    return dir.c_str();
}

} // namespace awb
