// A parameter database that is closed with its owner.
#pragma once

#include <cstdint>

#include "chroma_eq/life_cycle.h"
#include "dbaccessor/accessor.h"
#include "instance/owned.h"

namespace awb {

/// Null when a file is missing or cannot be read. A null path means the default one.
template <class Module>
Owned<DBHandle<Module>> open_owned_database(const awb_db_paths_t& paths, uint32_t flags)
{
    using Handle = DBHandle<Module>;
    const dbHandleConfig config{paths.key_map, paths.parameters, flags};
    Handle* handle = nullptr;
    const int status = Accessor<Module>::allocateDBHandleFromConfig(&handle, &config);
    // Even a failure may leave a handle to release.
    Owned<Handle> database(handle, {[](Handle* open) { Accessor<Module>::deallocateDBHandle(&open); }});
    if (status != 0)
        database.reset();
    return database;
}

} // namespace awb
