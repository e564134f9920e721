#include "hosttools/table.h"

#include <algorithm>

namespace share {

Table mapToRows(const TextMap& map)
{
    Table table;
    table.reserve(map.size());
    for (const auto& [key, value] : map)
        table.push_back({key, value});
    return table;
}

TextMap rowsToMap(const Table& table)
{
    TextMap map;
    for (const Strings& row : table) {
        if (row.size() >= 2)
            map[row[0]] = row[1];
    }
    return map;
}

KeysAndValues mapToLists(const TextMap& map)
{
    KeysAndValues lists;
    for (const auto& [key, value] : map) {
        lists.keys.push_back(key);
        lists.values.push_back(value);
    }
    return lists;
}

TextMap listsToMap(const Strings& keys, const Strings& values)
{
    TextMap map;
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
        map.try_emplace(keys[i], values[i]);
    return map;
}

Table chunk(const Strings& items, int32_t length)
{
    if (length < 1 || items.size() % length != 0)
        return {items};
    Table table;
    for (auto first = items.begin(); first != items.end(); first += length)
        table.emplace_back(first, first + length);
    return table;
}

Strings flatten(const Table& table)
{
    Strings cells;
    for (const Strings& row : table)
        cells.insert(cells.end(), row.begin(), row.end());
    return cells;
}

Table transpose(const Table& table)
{
    Table columns(table.empty() ? 0 : table.front().size(), Strings(table.size()));
    for (size_t row = 0; row < table.size(); ++row) {
        for (size_t column = 0; column < std::min(columns.size(), table[row].size()); ++column)
            columns[column][row] = table[row][column];
    }
    return columns;
}

std::vector<int> orderIndices(const Strings& preferred, const Strings& names)
{
    if (preferred.empty())
        return {};
    std::map<std::string, int> unplaced;
    for (size_t i = 0; i < names.size(); ++i)
        unplaced[names[i]] = static_cast<int>(i);

    std::vector<int> order;
    for (const std::string& name : preferred) {
        if (const auto placed = unplaced.extract(name))
            order.push_back(placed.mapped());
    }
    for (const std::string& name : names) {
        if (const auto found = unplaced.find(name); found != unplaced.end())
            order.push_back(found->second);
    }
    order.resize(names.size());
    return order;
}

} // namespace share
