// A connection that may write, as a tuning tool has one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace sim {

/// Every failure throws `std::runtime_error` with SQLite's message.
class SqliteFile {
public:
    using Blob = std::span<const std::byte>;

    struct Cell {
        std::string column;
        std::variant<int, std::string, Blob> value;
    };

    /// Creates the file if need be.
    explicit SqliteFile(const std::filesystem::path& path);

    void execute(const std::string& statements);

    /// Adds a row, or replaces the one that has its primary key.
    void put_row(std::string_view table, const std::vector<Cell>& cells);

private:
    void check(int code) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
};

} // namespace sim
