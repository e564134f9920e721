#include "dbaccessor/handle/connections.h"

#include <cerrno>

#include "runtime/groundkit/console_log.h"

namespace awb {

namespace sqlhandle = tunevault::sqlhandle;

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

} // namespace awb
