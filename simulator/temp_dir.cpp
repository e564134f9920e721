/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it on
 * destruction.
 */
#include "simulator/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sim {

TempDir::TempDir()
{
    std::string name = std::filesystem::temp_directory_path() / "chroma_eq_XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make " + name);
    path_ = name;
}

TempDir::~TempDir()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace sim
