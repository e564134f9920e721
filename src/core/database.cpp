#include "core/database.h"

#include "core/allocation.h"
#include "dbaccessor/awb_db_DBHandle.h"
#include "debug/debug_control.h"
#include "instance/owned_database.h"
#include "runtime/groundkit/status.h"

namespace awb {

Owned<awb_db_DBHandle> open_awb_database(const awb_db_paths_t& paths, uint32_t flags)
{
    return open_owned_database<AwbModule>(paths, flags);
}

int close_awb_database(Owned<awb_db_DBHandle> database)
{
    awb_db_DBHandle* handle = database.release();
    return handle ? awb_db_deallocateDBHandle(&handle) : SHARE_SUCCESS;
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
