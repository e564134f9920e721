// The parameter store's connections: read-only access to SQLite files, and the library's only use of SQLite.
// Every function takes a null or closed connection, and then reads nothing and reports no error.
//
// Another program may change a file at any moment, so no SQLite connection outlives a call: each read opens the file,
// reads in a transaction of its own and closes it, unless a `ReadScope` holds one transaction for several reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/columns.h"
#include "platform/store/read_steps.h"

namespace tunevault {

class SQLHandle;

/// How often a read that found the file changed under it is made, in all. Once a change is seen, SQLite reads through
/// the writer's log, which keeps one state for the whole read, so a second try fails only when yet another change
/// comes.
inline constexpr int kReadAttempts = 3;

namespace sqlhandle {

/// Reads the table names and the date of the file, never creating it, and answers the error code. The slot is
/// filled whatever that is. A relative path names a file in the working folder of this call, whatever the working
/// folder is later.
int allocate(SQLHandle** slot, const std::string& path);
/// Frees the connection and nulls the slot.
void deallocate(SQLHandle** slot);
/// Reads nothing more from the file. The table names, the date and the error stay.
void closeDB(SQLHandle* sql);

/// SQLite's result code and message, 0 for no error. `allocate`, `select` and `execute` replace them; the other
/// functions do so only when they fail.
int getErrCode(const SQLHandle* sql);
const char* getErrMsg(const SQLHandle* sql);
/// Replaces the code and message.
void setErr(SQLHandle* sql, int code, const std::string& message);

/// The tables that the file had when it was opened, in the order of their creation.
Names getTableNames(const SQLHandle* sql);
/// In declared order.
Names getColumnNames(SQLHandle* sql, const std::string& table);
/// The values of the column `<table>ID`, ascending.
std::vector<int> getIDs(SQLHandle* sql, const std::string& table);

/// Replaces the texts of `row` by those of the last row that matches `where`, and answers the error code.
/// No match is no error. Without a match, or with an error, `row` stays as it is.
int select(SQLHandle* sql, const std::string& table, const WhereMap& where, Row& row, const ColumnTypes& types);
/// Runs a statement. What it gives is empty when it fails.
Table execute(SQLHandle* sql, const std::string& statement);

} // namespace sqlhandle

/// While it lives, the reads of `sql` share one read transaction: they see one committed state of the file, one that
/// was current while they ran, or fail. A read that finds that the file may have changed fails with code 5, and so
/// does every later read in the scope. Scopes on one connection may nest. Null stands for no connection.
class ReadScope {
public:
    explicit ReadScope(SQLHandle* sql);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    /// Whether a read in the scope failed because the file may have changed: read again in a new scope.
    bool changed() const;

private:
    SQLHandle* sql_;
};

/// The error of a connection as a read found it, before its first try. A try that is read again puts it back, so
/// that nothing of that try stays. Null stands for no connection.
class ErrorBeforeTries {
public:
    explicit ErrorBeforeTries(SQLHandle* sql = nullptr);

    void put_back() const;

private:
    SQLHandle* sql_;
    int code_;
    std::string message_;
};

/// `name` as an identifier in a statement, whatever it holds.
std::string quote_name(std::string_view name);

/// Describes `table` in `types` and `columns`, for reads by `where` into `bindings`. Both stay as they are when the
/// table is absent or cannot be read.
void updateColumnInfo(SQLHandle* sql, const std::string& table, const WhereMap& where, const PointerMap& bindings,
                      ColumnTypes& types, Names& columns);

/// When `tables` last changed, as "YYYY-MM-DD HH:MM:SS" in UTC. Tables carry no date of their own, so it is that of
/// the file when it was opened. Like `getTableNames`, it may be called while another thread reads.
std::string getDateModified(const SQLHandle* sql, const Names& tables);

/// The size of the largest compressed blob of `tables` once unpacked; 0, as this store compresses nothing.
int getUncompressedSizeMax(const SQLHandle* sql, const Names& tables);

/// The revision of the store; 0, as it has none apart from the library's.
int getVersion();

} // namespace tunevault
