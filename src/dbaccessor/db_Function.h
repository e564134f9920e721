// Routines on any parameter database: versions, IDs and arrays of records.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/sql_handle.h"
#include "runtime/groundkit/status.h"

namespace awb {

constexpr int db_getBaseVersion()
{
    return 20927;
}

/// The highest of the base version and the versions of the utility module and the store.
int db_getVersion();

/// Logs the library's version beside that of one row. An empty `prefix` is replaced by the default one.
void db_printVersion(tunevault::SQLHandle* sql, const std::string& table, const tunevault::WhereMap& where,
                     const tunevault::ColumnTypes& types, std::string& prefix);

/// The version of row 1 of the file's first data table; 0 when it has none.
int db_getBinVersion(tunevault::SQLHandle* sql);

/// The ID offset that the file states for each of `tables`, else 0. Empty for a null connection.
std::vector<int> db_getIdOffsets(tunevault::SQLHandle* sql, const tunevault::Names& tables);

/// `count` combinations of one random row ID from each of `tables`; 0 stands for an empty table.
std::vector<std::vector<int>> db_getRandomIds(tunevault::SQLHandle* sql, const tunevault::Names& tables, int count);

struct SplitIds {
    std::vector<int> first;
    std::vector<int> second;
};

/// The first `firstCount` IDs and the `secondCount` after them. Both are empty unless both can be had and are wanted.
SplitIds db_splitIds(std::span<const int> buffer, int firstCount, int secondCount);

/// The reverse of `db_splitIds`. It does nothing unless both counts are positive and everything is long enough.
void db_mergeIds(std::span<int> buffer, int firstCount, int secondCount, const SplitIds& ids);

/// The names that start with `prefix`, in their order.
tunevault::Names db_filterByPrefix(tunevault::Names names, std::string_view prefix);

/// Widens each `sizeSrc`-byte record of `binary` to `sizeDst` bytes with zeros. It never narrows.
share_status_t db_adjustBinarySize(std::string& binary, int sizeSrc, int sizeDst);

/// Record `index` of `binary`, counted from 1, or the first when there is no such record. A record has the larger of
/// the two sizes. Null when `binary` is not one or more whole records.
const char* db_loadDataFromBinary(std::string_view binary, int sizeSrc, int sizeDst, int index);

} // namespace awb
