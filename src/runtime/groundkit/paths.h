// Files, and the folders that depend on the environment. A folder that cannot be found is ".".
#pragma once

namespace awb {

bool share_exists(const char* path);

/// The result of mkdir.
int share_mkdir(const char* path);

/// The root of the parameter databases: QVR_INSTALL_SLASH, else the device's own when it has one.
const char* share_get_install_dir();

/// PATH_PYTHON, else "python3".
const char* share_get_python();

/// The folder of the shared libraries. One below QVR_INSTALL_SLASH is remembered from the first call.
const char* share_get_lib_dir();

/// TMPDIR, else "/tmp"; remembered from the first call.
const char* share_get_tmp_dir();

constexpr const char* share_lib_suffix()
{
    return ".so";
}

constexpr const char* share_empty_string()
{
    return "";
}

} // namespace awb
