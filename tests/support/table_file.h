// A database file made from SQL, and the parameter store's connection to it.
#pragma once

#include <string>

#include "platform/store/sql_handle.h"
#include "simulator/sqlite_file.h"
#include "simulator/temp_dir.h"

namespace awb::test {

/// A database in a temporary folder, filled by `statements`, with the store's handle open on it.
class TableFile {
public:
    explicit TableFile(const std::string& statements)
    {
        tool.execute(statements);
        tunevault::sqlhandle::allocate(&sql, path);
    }

    ~TableFile() { tunevault::sqlhandle::deallocate(&sql); }

    /// The handle's last SQLite result code.
    int error() const { return tunevault::sqlhandle::getErrCode(sql); }

    const sim::TempDir folder;
    const std::string path = folder.path() / "tables.db";
    sim::SqliteFile tool{path}; ///< a second connection, which may write
    tunevault::SQLHandle* sql = nullptr;
};

} // namespace awb::test
