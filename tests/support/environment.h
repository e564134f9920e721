// Pieces of the process's environment that a test borrows and that are put back when it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "simulator/temp_dir.h"

namespace awb::test {

using sim::TempDir;

/// A temporary folder that takes the library's debug files. It has the folders that a device has.
class DebugRoot : public TempDir {
public:
    DebugRoot();
    ~DebugRoot();
};

/// Sets a system property.
class ScopedProperty {
public:
    ScopedProperty(std::string name, const std::string& value);
    ~ScopedProperty();
    ScopedProperty(const ScopedProperty&) = delete;
    ScopedProperty& operator=(const ScopedProperty&) = delete;

private:
    std::string name_;
    std::string previous_;
};

/// Sets an environment variable.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

/// Makes the process work in `folder` while it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

/// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

} // namespace awb::test
