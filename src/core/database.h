// Opens the database of white-balance tuning.
#pragma once

#include <cstdint>

#include "chroma_eq/life_cycle.h"
#include "instance/instance.h"

namespace awb {

/// Null when a file is missing or cannot be read. A null path means the default one.
Owned<awb_db_DBHandle> open_awb_database(const awb_db_paths_t& paths, uint32_t flags);

/// Releases a database that is open, and answers the status of the release: 0 when there was none.
int close_awb_database(Owned<awb_db_DBHandle> database);

/// Replaces the instance's database. After a failure it has none. Nothing is loaded yet.
bool open_database(awb_inst_t& inst, const awb_db_paths_t& paths, uint32_t flags);

} // namespace awb
