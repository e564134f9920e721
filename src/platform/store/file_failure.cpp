#include "platform/store/file_failure.h"

#include <sqlite3.h>

namespace tunevault {

bool is_file_failure(int code)
{
    // SQLite gives its generic code to a statement that it cannot prepare or run as written, and to nothing that
    // comes of the file.
    return code != SQLITE_OK && code != SQLITE_ERROR;
}

} // namespace tunevault
