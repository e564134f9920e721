#include "dbaccessor/handle/connections.h"

#include <cerrno>

#include "runtime/groundkit/console_log.h"

namespace awb {

namespace sqlhandle = tunevault::sqlhandle;

namespace {

// The store's code for a statement that it could not prepare, which is what a missing table gives.
constexpr int kStatementError = 1;

} // namespace

Connections::~Connections()
{
    sqlhandle::deallocate(&sqlHandleMap);
    sqlhandle::deallocate(&sqlHandleParam);
}

int db_getErrCode(const Connections& connections)
{
    for (const tunevault::SQLHandle* sql : {connections.sqlHandleMap, connections.sqlHandleParam}) {
        if (const int code = sqlhandle::getErrCode(sql); code != 0) {
            share_log("[ERROR][DB] err=%d errMsg=%s errno=%d in %s(%d) of %s\n", code, sqlhandle::getErrMsg(sql), errno,
                      __func__, __LINE__, connections.owner);
            return code;
        }
    }
    return 0;
}

void log_changed_each_time(const Connections& connections)
{
    share_log("[DB] a file of %s changed while it was read, %d times over; nothing is loaded, and what was in force "
              "stays\n",
              connections.owner, kReadAttempts);
}

int failed_read(const tunevault::SQLHandle* sql)
{
    const int code = sqlhandle::getErrCode(sql);
    return code == kStatementError ? 0 : code;
}

} // namespace awb
