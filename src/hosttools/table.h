// Tables of text cells, and their conversions to and from maps and lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hosttools/text.h"

namespace share {

/// Rows of cells. The rows may differ in length.
using Table = std::vector<Strings>;
using TextMap = std::map<std::string, std::string>;

Table mapToRows(const TextMap& map);

/// From the first to the second cell of each row that has both. Of equal keys the last wins.
TextMap rowsToMap(const Table& table);

struct KeysAndValues {
    Strings keys;
    Strings values;
};

KeysAndValues mapToLists(const TextMap& map);

/// Pairs the lists as far as both go. Of equal keys the first wins.
TextMap listsToMap(const Strings& keys, const Strings& values);

/// Rows of `length` items; one row of them all when they do not divide so.
Table chunk(const Strings& items, int32_t length);
Strings flatten(const Table& table);

/// The first row gives the width: longer rows are cut and shorter ones filled with empty cells.
Table transpose(const Table& table);

/// The indices of `names`, first those that `preferred` lists, in its order. Empty when either list is. A name that
/// occurs twice has the index of its last occurrence.
std::vector<int> orderIndices(const Strings& preferred, const Strings& names);

} // namespace share
