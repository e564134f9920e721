/*
 * Answers reads of an SQLite file by opening it anew for each read or group of reads. A handle
 * counts the scopes in force: at zero, a query makes a scope of its own and may be tried again;
 * otherwise it uses the one connection that lasts until the outermost scope ends. A failed query
 * leaves its error in the handle and gives an empty table. The free functions check for a closed
 * handle before they query, since the handle itself does not.
 */
#include "platform/store/sql_handle.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <utility>

#include <sqlite3.h>

#include "platform/store/connection.h"

namespace tunevault {
namespace {

/// `path` from the root, as the working folder makes it now: the working folder may change later. Its links are left
/// as they are, to be followed at each read, and so is each "..", which after a link leads elsewhere than the path
/// reads; a "." on the way names nothing and goes.
std::string absolute_path(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::filesystem::path plain;
    // The last part stays even when it is ".", so that a path that names a folder this way still
    // does. From /data, "./a/../b.db" gives "/data/a/../b.db".
    for (auto part = absolute.begin(); part != absolute.end(); ++part) {
        if (*part != "." || std::next(part) == absolute.end())
            plain /= *part;
    }
    return plain.string();
}

std::string modification_date(const std::string& path)
{
    struct stat status {};
    // A file that stat cannot reach counts as time 0, which gives "1970-01-01 00:00:00", the text
    // that getDateModified gives for null.
    const std::time_t time = stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc)};
}

Names first_column(const Table& table)
{
    Names texts;
    for (const auto& row : table.rows)
        texts.push_back(row.front());
    return texts;
}

} // namespace

class SQLHandle {
public:
    // Members are initialised in the order of their declaration, so path_ must stay declared above
    // date_, which is read through it.
    explicit SQLHandle(const std::string& path) : path_(absolute_path(path)), date_(modification_date(path_))
    {
        // GLOB takes the underscore literally; LIKE would let it match any character and so drop a
        // table named "sqliteXa".
        table_names_ = first_column(query("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                          "name NOT GLOB 'sqlite_*' ORDER BY rowid"));
    }

    void close() { open_ = false; }
    bool is_open() const { return open_; }

    /// Runs `text` with `values` for its placeholders, in the scope's transaction or one of its own. On failure it
    /// keeps the error and gives nothing.
    Table query(const std::string& text, std::span<const std::string> values = {})
    {
        if (scopes_ == 0)
            return query_alone(text, values);
        // Opened by the first query of a scope, not on entering it, and kept for the later ones
        // even if the opening failed.
        if (!connection_)
            connection_ = std::make_unique<Connection>(path_);
        Outcome outcome = connection_->opening();
        Table table;
        if (outcome.code == SQLITE_OK)
            table = connection_->query(text, values, outcome);
        if (outcome.code == SQLITE_OK)
            return table;
        // Reached only on failure. A success leaves an earlier error standing, which is why select
        // and execute clear it first.
        error_code_ = outcome.code;
        error_message_ = std::move(outcome.message);
        return {};
    }

    /// A statement on its own may simply run again when the file changed under it: nothing else that was read has
    /// to agree with it.
    Table query_alone(const std::string& text, std::span<const std::string> values)
    {
        const ErrorBeforeTries before(this);
        for (int attempt = 1;; ++attempt) {
            // Raises the count to 1, so the query below takes the connection branch instead of
            // coming back here. Each turn ends its scope, so the next opens the file afresh.
            const ReadScope own(this);
            Table table = query(text, values);
            // Asked while the scope still lives, since leaving it drops the connection that knows.
            // The third try is returned as it is, with its error.
            if (!own.changed() || attempt == kReadAttempts)
                return table;
            before.put_back();
        }
    }

    void enter_scope() { ++scopes_; }

    void leave_scope()
    {
        // With nested scopes the count falls 2, 1, 0, and only the last step drops the shared
        // connection.
        if (--scopes_ == 0)
            connection_.reset();
    }

    bool changed() const { return connection_ && connection_->changed(); }

    void clear_error() { set_error(SQLITE_OK, {}); }

    void set_error(int code, std::string message)
    {
        error_code_ = code;
        error_message_ = std::move(message);
    }

    int error_code() const { return error_code_; }
    const std::string& error_message() const { return error_message_; }
    const Names& table_names() const { return table_names_; }
    const std::string& date() const { return date_; }

private:
    const std::string path_;
    bool open_ = true;
    int error_code_ = SQLITE_OK;
    std::string error_message_;
    // Written only while the handle is built, as is the date below, so a query on another thread
    // does not alter them.
    Names table_names_;
    std::string date_;
    int scopes_ = 0;
    std::unique_ptr<Connection> connection_; ///< the transaction of the scopes in force
};

ReadScope::ReadScope(SQLHandle* sql) : sql_(sql)
{
    if (sql_)
        sql_->enter_scope();
}

ReadScope::~ReadScope()
{
    if (sql_)
        sql_->leave_scope();
}

bool ReadScope::changed() const
{
    return sql_ && sql_->changed();
}

ErrorBeforeTries::ErrorBeforeTries(SQLHandle* sql)
    : sql_(sql), code_(sqlhandle::getErrCode(sql)), message_(sqlhandle::getErrMsg(sql))
{
}

void ErrorBeforeTries::put_back() const
{
    sqlhandle::setErr(sql_, code_, message_);
}

namespace {

bool is_open(const SQLHandle* sql)
{
    return sql && sql->is_open();
}

/// One row of name and type for each column.
Table describe(SQLHandle* sql, const std::string& table)
{
    return is_open(sql) ? sql->query("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {&table, 1}) : Table{};
}

std::string select_statement(const std::string& table, const WhereMap& where, const Row& row)
{
    std::string text;
    // Each exchange hands out the current joint and sets the next one. A row of a and b with a
    // where of c gives SELECT "a", "b" FROM "t" WHERE "c" = ?, and an empty where leaves the last
    // clause out.
    const char* joint = "SELECT ";
    for (const auto& entry : row)
        text += std::exchange(joint, ", ") + quote_name(entry.first);
    text += " FROM " + quote_name(table);
    joint = " WHERE ";
    for (const auto& entry : where)
        text += std::exchange(joint, " AND ") + quote_name(entry.first) + " = ?";
    return text;
}

} // namespace

int sqlhandle::allocate(SQLHandle** slot, const std::string& path)
{
    if (!slot)
        return SQLITE_MISUSE;
    *slot = new SQLHandle(path);
    return (*slot)->error_code();
}

void sqlhandle::deallocate(SQLHandle** slot)
{
    if (slot)
        delete std::exchange(*slot, nullptr);
}

void sqlhandle::closeDB(SQLHandle* sql)
{
    if (sql)
        sql->close();
}

int sqlhandle::getErrCode(const SQLHandle* sql)
{
    return sql ? sql->error_code() : SQLITE_OK;
}

const char* sqlhandle::getErrMsg(const SQLHandle* sql)
{
    // Points into the handle's own string, so it holds only until the error is next set or
    // cleared, or the handle is freed.
    return sql ? sql->error_message().c_str() : "";
}

void sqlhandle::setErr(SQLHandle* sql, int code, const std::string& message)
{
    if (sql)
        sql->set_error(code, message);
}

Names sqlhandle::getTableNames(const SQLHandle* sql)
{
    return sql ? sql->table_names() : Names{};
}

Names sqlhandle::getColumnNames(SQLHandle* sql, const std::string& table)
{
    return first_column(describe(sql, table));
}

std::vector<int> sqlhandle::getIDs(SQLHandle* sql, const std::string& table)
{
    if (!is_open(sql))
        return {};
    std::vector<int> ids;
    for (const auto& text :
         first_column(sql->query("SELECT " + quote_name(table + "ID") + " FROM " + quote_name(table)))) {
        if (const auto id = plain_decimal<int>(text))
            ids.push_back(*id);
    }
    // Sorted as numbers: as texts, 10 would come before 9.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int sqlhandle::select(SQLHandle* sql, const std::string& table, const WhereMap& where, Row& row, const ColumnTypes&)
{
    if (!is_open(sql))
        return SQLITE_OK;
    sql->clear_error();
    if (row.empty())
        return SQLITE_OK;

    // Gathered in the order in which select_statement walks the same map, so that each value meets
    // its own placeholder.
    Names values;
    for (const auto& entry : where)
        values.push_back(entry.second);
    Table matches = sql->query(select_statement(table, where, row), values);
    if (!matches.rows.empty()) {
        // The columns were selected in the row's order, so walking both together pairs them
        // without comparing names.
        auto text = matches.rows.back().begin();
        for (auto& entry : row)
            entry.second = std::move(*text++);
    }
    return sql->error_code();
}

Table sqlhandle::execute(SQLHandle* sql, const std::string& statement)
{
    if (!is_open(sql))
        return {};
    sql->clear_error();
    return sql->query(statement);
}

std::string quote_name(std::string_view name)
{
    std::string text = "\"";
    // A quote inside the name is doubled, so a"b becomes "a""b" and does not end the identifier
    // early.
    for (const char letter : name)
        text.append(letter == '"' ? 2 : 1, letter);
    return text + '"';
}

void updateColumnInfo(SQLHandle* sql, const std::string& table, const WhereMap&, const PointerMap&, ColumnTypes& types,
                      Names& columns)
{
    const Table description = describe(sql, table);
    if (description.rows.empty())
        return;
    types.clear();
    for (const auto& column : description.rows)
        types[column[0]] = column[1];
    columns = first_column(description); // last, since callers take it as the sign that both are complete
}

std::string getDateModified(const SQLHandle* sql, const Names&)
{
    return sql ? sql->date() : "1970-01-01 00:00:00";
}

int getUncompressedSizeMax(const SQLHandle*, const Names&)
{
    return 0;
}

int getVersion()
{
    return 0;
}

} // namespace tunevault
