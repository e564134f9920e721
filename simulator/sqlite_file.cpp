/*
 * Wraps a SQLite connection for running statements and writing single rows. put_row builds a
 * REPLACE statement with one placeholder per cell, binds the values in the same order and runs it.
 * Each SQLite result code goes through check, which turns failures into exceptions.
 */
#include "simulator/sqlite_file.h"

#include <stdexcept>

#include <sqlite3.h>

namespace sim {
namespace {

struct Binder {
    sqlite3_stmt* statement;
    int position;

    int operator()(int number) const { return sqlite3_bind_int(statement, position, number); }

    int operator()(const std::string& text) const
    {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive
        // the statement. It does, as the cells belong to put_row's caller.
        return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    int operator()(SqliteFile::Blob blob) const
    {
        return sqlite3_bind_blob64(statement, position, blob.data(), blob.size(), SQLITE_STATIC);
    }
};

// Names go into the text as they are, since only values can be bound. Cells a and b for table t
// give "REPLACE INTO t (a, b) VALUES (?, ?)".
std::string replace_statement(std::string_view table, const std::vector<SqliteFile::Cell>& cells)
{
    std::string columns;
    std::string placeholders;
    for (const SqliteFile::Cell& cell : cells) {
        columns += (columns.empty() ? "" : ", ") + cell.column;
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    return "REPLACE INTO " + std::string(table) + " (" + columns + ") VALUES (" + placeholders + ")";
}

} // namespace

SqliteFile::SqliteFile(const std::filesystem::path& path) : connection_(nullptr, sqlite3_close)
{
    sqlite3* connection = nullptr;
    const int code = sqlite3_open(path.c_str(), &connection);
    // Taken over before the check, because a failed open usually still yields a handle, which
    // holds the message and has to be closed.
    connection_.reset(connection);
    check(code);
    // These files are thrown away, so nothing need reach the disk.
    execute("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
}

void SqliteFile::execute(const std::string& statements)
{
    check(sqlite3_exec(connection_.get(), statements.c_str(), nullptr, nullptr, nullptr));
}

void SqliteFile::put_row(std::string_view table, const std::vector<Cell>& cells)
{
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(connection_.get(), replace_statement(table, cells).c_str(), -1, &statement, nullptr));
    // Finalizes the statement even if a bind or the step throws.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, sqlite3_finalize);
    int position = 0;
    // SQLite numbers placeholders from 1, hence the increment before use.
    for (const Cell& cell : cells)
        check(std::visit(Binder{statement, ++position}, cell.value));
    check(sqlite3_step(statement));
}

void SqliteFile::check(int code) const
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(connection_.get()));
}

} // namespace sim
