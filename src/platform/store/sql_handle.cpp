#include "platform/store/sql_handle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <utility>

#include <sqlite3.h>

#include "platform/system_log.h"

namespace tunevault {
namespace {

// Long enough for a tuning tool to commit, short enough for a camera to wait.
constexpr int kBusyTimeoutMs = 100;

constexpr char kLogTag[] = "TuneVault";

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::string modification_date(const std::string& path)
{
    struct stat status {};
    const std::time_t time = stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc)};
}

/// Whether SQLite's header says that the file is written with a write-ahead log.
bool is_write_ahead(const std::string& path)
{
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr std::size_t kWriteVersion = 18;
    constexpr std::size_t kReadVersion = 19;
    constexpr char kWriteAhead = 2;

    std::array<char, kReadVersion + 1> header{};
    std::ifstream file(path, std::ios::binary);
    file.read(header.data(), header.size());
    return file && std::string_view(header.data(), kMagic.size()) == kMagic &&
           (header[kWriteVersion] == kWriteAhead || header[kReadVersion] == kWriteAhead);
}

std::string percent_escape(unsigned char byte)
{
    char text[4];
    std::snprintf(text, sizeof text, "%%%02X", byte);
    return text;
}

/// `path` as an address that names the same file. An absolute path takes an empty authority, since two leading
/// slashes would make its first folder a host.
std::string file_uri(const std::string& path)
{
    std::string text = path.starts_with('/') ? "file://" : "file:";
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || std::string_view("/._-~").find(character) != std::string_view::npos)
            text += character;
        else
            text += percent_escape(byte);
    }
    return text;
}

/// How SQLite is to open a file.
struct OpenTarget {
    std::string name;
    int flags = SQLITE_OPEN_READONLY;
    bool log_without_index = false;
};

/// What SQLite is to open for `path`. A file written with a write-ahead log is read through the index of the log,
/// which SQLite would create beside it, with the log, if they were not there; in a folder that cannot be written it
/// would not open at all. While no log lies beside it, the file holds all that was committed, and SQLite is told to
/// take it as it stands.
///
/// A log without its index belongs to a writer in exclusive locking mode, which keeps the index in its own memory and
/// the file locked, or was left by one that stopped before it was done. Its committed rows can only be read through
/// an index, which SQLite would make beside the file, so SQLite is told to use only an index that is there: the read
/// then fails, on the writer's lock or on the missing index, rather than miss those rows.
OpenTarget open_target(const std::string& path)
{
    if (!is_write_ahead(path))
        return {path};
    // SQLite keeps the log and its index beside the file that a link names.
    std::error_code error;
    std::string file = std::filesystem::canonical(path, error);
    if (error)
        file = path;
    constexpr int kAddress = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (!std::filesystem::exists(file + "-wal", error))
        return {file_uri(path) + "?immutable=1", kAddress};
    if (std::filesystem::exists(file + "-shm", error))
        return {path};
    return {file_uri(path) + "?readonly_shm=1", kAddress, true};
}

[[gnu::format(printf, 1, 2)]] void log_line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    awb::system_log_vprint(awb::LogPriority::kWarning, kLogTag, format, args);
    va_end(args);
}

template <class Integer>
std::optional<Integer> plain_decimal(const std::string& text)
{
    Integer value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::to_string(value) == text ? std::optional(value) : std::nullopt;
}

int bind_value(sqlite3_stmt* statement, int position, const std::string& value)
{
    // In a column declared without a type, the text "7" does not equal the integer 7.
    if (const auto number = plain_decimal<std::int64_t>(value))
        return sqlite3_bind_int64(statement, position, *number);
    return sqlite3_bind_text64(statement, position, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string column_text(sqlite3_stmt* statement, int column)
{
    const void* bytes = sqlite3_column_type(statement, column) == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                                                              : sqlite3_column_text(statement, column);
    if (!bytes)
        return {};
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

/// Steps `statement` to its end and answers the error code.
int read_rows(sqlite3_stmt* statement, Table& table)
{
    const int column_count = sqlite3_column_count(statement);
    for (int column = 0; column < column_count; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        table.columns.emplace_back(name ? name : "");
    }

    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = table.rows.emplace_back();
        for (int column = 0; column < column_count; ++column)
            row.push_back(column_text(statement, column));
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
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
    explicit SQLHandle(const std::string& path) : date_(modification_date(path))
    {
        sqlite3* database = nullptr;
        const OpenTarget target = open_target(path);
        const int code = sqlite3_open_v2(target.name.c_str(), &database, target.flags, nullptr);
        database_.reset(database);
        if (code != SQLITE_OK) {
            set_error(code);
            close();
            return;
        }
        sqlite3_busy_timeout(database, kBusyTimeoutMs);
        // Otherwise a quoted column that the table lacks reads as its own name.
        sqlite3_db_config(database, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // SQLite opens lazily: only this first read tells whether the file is a database.
        table_names_ = first_column(query("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                          "name NOT GLOB 'sqlite_*' ORDER BY rowid"));
        if (target.log_without_index && error_code_ != SQLITE_OK)
            refuse_log_without_index(path);
    }

    void close() { database_.reset(); }
    bool is_open() const { return database_ != nullptr; }

    /// Runs `text` with `values` for its placeholders. On failure it keeps the error and gives nothing.
    /// The statement ends here, so that no read lock outlasts the call.
    Table query(const std::string& text, std::span<const std::string> values = {})
    {
        sqlite3_stmt* prepared = nullptr;
        int code = sqlite3_prepare_v2(database_.get(), text.c_str(), -1, &prepared, nullptr);
        const Statement statement(prepared, sqlite3_finalize);
        for (std::size_t i = 0; i < values.size() && code == SQLITE_OK; ++i)
            code = bind_value(prepared, static_cast<int>(i) + 1, values[i]);

        Table table;
        if (code == SQLITE_OK && prepared)
            code = read_rows(prepared, table);
        if (code == SQLITE_OK)
            return table;
        set_error(code);
        return {};
    }

    void clear_error()
    {
        error_code_ = SQLITE_OK;
        error_message_.clear();
    }

    int error_code() const { return error_code_; }
    const std::string& error_message() const { return error_message_; }
    const Names& table_names() const { return table_names_; }
    const std::string& date() const { return date_; }

private:
    /// Once the writer is gone, its log goes with it, and a later read would make a new one beside the file.
    void refuse_log_without_index(const std::string& path)
    {
        log_line("%s has a write-ahead log without its index, which a writer in exclusive locking mode keeps to "
                 "itself; it is not read until the log is done with (%s)",
                 path.c_str(), error_message_.c_str());
        close();
    }

    void set_error(int code)
    {
        error_code_ = code;
        error_message_ = sqlite3_errmsg(database_.get());
    }

    Database database_{nullptr, sqlite3_close};
    int error_code_ = SQLITE_OK;
    std::string error_message_;
    Names table_names_;
    std::string date_;
};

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
    return sql ? sql->error_message().c_str() : "";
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

    Names values;
    for (const auto& entry : where)
        values.push_back(entry.second);
    Table matches = sql->query(select_statement(table, where, row), values);
    if (!matches.rows.empty()) {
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
