// The two files that a database handle reads.
#pragma once

#include "platform/store/sql_handle.h"

namespace awb {

/// A connection is null when the flags left its file out. One that was closed stays, and reads nothing.
struct Connections {
    explicit Connections(const char* owner_name) : owner(owner_name) {}
    ~Connections();
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    const char* owner; ///< the handle's name in the log
    tunevault::SQLHandle* sqlHandleMap = nullptr;
    tunevault::SQLHandle* sqlHandleParam = nullptr;
};

/// Logs and answers the error of the key/map connection or, failing that, of the parameter connection; 0 for none.
int db_getErrCode(const Connections& connections);

/// The error of a read that the file failed, such as one that ran out of memory or found the file locked or damaged;
/// 0 for none. A statement that names a table the file lacks is no such failure: files may leave tables out.
int failed_read(const tunevault::SQLHandle* sql);

} // namespace awb
