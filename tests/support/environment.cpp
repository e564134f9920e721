/*
 * Each object here saves a piece of process-wide state in its constructor, changes it, and writes
 * the saved value back in its destructor; DebugRoot instead ends by setting an empty root. Two
 * objects on the same setting must therefore end in reverse order of creation, or the older value
 * is overwritten.
 */
#include "support/environment.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/debug_files.h"
#include "platform/system_properties.h"
#include "runtime/properties.h"

namespace awb::test {

DebugRoot::DebugRoot()
{
    std::filesystem::create_directories(path() / "data/vendor/awb");
    std::filesystem::create_directories(path() / "data/vendor/camera_dump");
    set_debug_root(path().string());
}

DebugRoot::~DebugRoot()
{
    set_debug_root("");
}

// name_ is declared before previous_ and so is initialised first, which lets previous_ be read
// through it after the argument was moved.
ScopedProperty::ScopedProperty(std::string name, const std::string& value)
    : name_(std::move(name)), previous_(property_text(system_property_get, name_.c_str()).data())
{
    system_property_set(name_.c_str(), value.c_str());
}

ScopedProperty::~ScopedProperty()
{
    system_property_set(name_.c_str(), previous_.c_str());
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name))
{
    // The old text is copied, as setenv may invalidate getenv's pointer. An unset variable leaves
    // previous_ empty and is later unset, not set to "".
    if (const char* previous = std::getenv(name_.c_str()))
        previous_ = previous;
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder()
{
    std::filesystem::current_path(previous_);
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace awb::test
