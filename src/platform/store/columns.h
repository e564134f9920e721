// How the parameter store moves column texts between a table and the variables of a record.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tunevault {

using Names = std::vector<std::string>;

/// Column name to text. A text is a string of bytes: an integer is decimal, a blob is itself and NULL is empty.
using Row = std::map<std::string, std::string>;
/// Column name to the text that a row must hold there.
using WhereMap = std::map<std::string, std::string>;
/// Column name to declared SQL type.
using ColumnTypes = std::map<std::string, std::string>;

/// What a statement gave.
struct Table {
    Names columns;
    std::vector<std::vector<std::string>> rows; ///< one text for each column
};

/// The number that `text` writes in plain decimal, as an integer writes itself; nothing for any other text.
template <class Integer>
std::optional<Integer> plain_decimal(const std::string& text)
{
    Integer value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::to_string(value) == text ? std::optional(value) : std::nullopt;
}

/// Ties a column to a variable, which must outlive it. As constructed it ties nothing and does nothing.
struct Pointer {
    std::function<void(const std::string& text)> load = [](const std::string&) {};
    std::function<void(std::string& text)> save = [](std::string&) {};
};

/// Column name to binding.
using PointerMap = std::map<std::string, Pointer>;

/// Turns a stored text into a plain one, or back. An empty coder means that texts are stored plain.
using Coder = std::function<void(const std::string& in, std::string& out)>;

/// Loads one binding from `text`, through `decoder` when there is one.
void loadPtr(const std::string& text, const Pointer& binding, const Coder& decoder);

/// Loads each binding that `row` has a text for.
void loadPtrFromMap(const Row& row, const PointerMap& bindings, const Coder& decoder);

/// Writes the text of each binding into `row`.
void savePtrToMap(const PointerMap& bindings, Row& row, const Coder& encoder);

/// Drops the where entries and bindings that name none of `columns`. An empty list only means that the table could
/// not be described, so it drops nothing.
void eraseColumnsMissing(const Names& columns, WhereMap& where, PointerMap& bindings);

/// The decoder for blobs that are `uncompressed_size_max` bytes at most. This store compresses nothing, so it copies.
Coder getDecoder(int uncompressed_size_max);

} // namespace tunevault
