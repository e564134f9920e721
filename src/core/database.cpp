#include "core/database.h"

#include "core/allocation.h"
#include "debug/debug_control.h"

namespace awb {

Owned<awb_db_DBHandle> open_awb_database(const awb_db_paths_t& paths, uint32_t flags)
{
    const dbHandleConfig config{paths.key_map, paths.parameters, flags};
    awb_db_DBHandle* handle = nullptr;
    const int status = awb_db_allocateDBHandleFromConfig(&handle, &config);
    // Even a failure may leave a handle to release.
    Owned<awb_db_DBHandle> database(handle, {[](awb_db_DBHandle* open) { awb_db_deallocateDBHandle(&open); }});
    if (status != 0)
        database.reset();
    return database;
}

bool open_database(awb_inst_t& inst, const awb_db_paths_t& paths, uint32_t flags)
{
    release_database(inst);
    Owned<awb_db_DBHandle>& database = inst.tuning_source.database;
    database = open_awb_database(paths, flags);
    awb_debug_control_set_db_handle(inst.sensor_index, database.get());
    return database != nullptr;
}

} // namespace awb
