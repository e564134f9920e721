/*
 * Serves any parameter database through a connection that the caller supplies, reading versions,
 * stated ID offsets and random row IDs with the store's `sqlhandle` calls. The remaining functions
 * work on memory alone: they split and join ID arrays, filter names, and widen or index blobs of
 * equal-sized records. The two blob functions go together: a blob of short records is first
 * widened, because the lookup steps by the larger of the two sizes. Nothing is remembered between
 * calls.
 */
#include "dbaccessor/db_Function.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <utility>

#include "dbaccessor/modules.h"
#include "dbaccessor/refusal.h"
#include "runtime/groundkit/version.h"
#include "runtime/int_text.h"

namespace awb {
namespace {

namespace sqlhandle = tunevault::sqlhandle;

constexpr const char* kSourceFile = "modules/DBAccessor/src/db_Function";
constexpr const char* kInfoTable = "info_TableInfo";
constexpr const char* kVersionColumn = "Version";

bool contains(const tunevault::Names& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string read_version(tunevault::SQLHandle* sql, const std::string& table, const tunevault::WhereMap& where,
                         const tunevault::ColumnTypes& types)
{
    // The key names the wanted column, and the empty text is what callers see if the select fills
    // nothing in.
    tunevault::Row row{{kVersionColumn, ""}};
    sqlhandle::select(sql, table, where, row, types);
    return row[kVersionColumn];
}

std::minstd_rand generator_seeded_by_the_clock()
{
    using namespace std::chrono;
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    // The cast keeps the low 32 bits of the microsecond count, so seeds recur after about 71.6
    // minutes, and two calls within one microsecond draw alike.
    return std::minstd_rand(static_cast<std::uint32_t>(now.count()));
}

int draw(const std::vector<int>& ids, std::minstd_rand& generator)
{
    // Without the test for empty, `ids.size() - 1` would wrap to the largest index. Both bounds
    // are inclusive, so three IDs give an index from 0 to 2.
    return ids.empty() ? 0 : ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(generator)];
}

bool holds_both(std::span<const int> buffer, int first_count, int second_count)
{
    // The sum is taken in 64 bits because two large `int` counts could overflow. Counts 2 and 3
    // need at least five elements.
    return first_count >= 1 && second_count >= 1 && std::int64_t{first_count} + second_count <= std::ssize(buffer);
}

} // namespace

int db_getVersion()
{
    return std::max({GroundKit_GetModuleVersion(), tunevault::getVersion(), db_getBaseVersion()});
}

void db_printVersion(tunevault::SQLHandle* sql, const std::string& table, const tunevault::WhereMap& where,
                     const tunevault::ColumnTypes& types, std::string& prefix)
{
    const std::string version = read_version(sql, table, where, types);
    // `prefix` is the caller's own string, so the default written here is still there after the
    // call.
    if (prefix.empty())
        prefix = "[ERROR][DBAccessor]";
    share_log("%s VersionLib %d VersionBin %s\n", prefix.c_str(), GroundKit_GetModuleVersion(),
              version.empty() ? "Unknown" : version.c_str());
}

int db_getBinVersion(tunevault::SQLHandle* sql)
{
    tunevault::Names tables = sqlhandle::getTableNames(sql);
    // The info table describes the others and must not be taken for the first data table below.
    std::erase(tables, kInfoTable);
    // The test for empty has to come first, since `front()` on an empty list is undefined.
    if (tables.empty() || !contains(sqlhandle::getColumnNames(sql, tables.front()), kVersionColumn))
        return 0;
    return share_stringToInt(read_version(sql, tables.front(), {{id_column(tables.front()), "1"}}, {}));
}

std::vector<int> db_getIdOffsets(tunevault::SQLHandle* sql, const tunevault::Names& tables)
{
    if (!sql || tables.empty())
        return {};

    std::map<std::string, int> stated;
    // The query names the info table, so it is run just for files that have one.
    if (contains(sqlhandle::getTableNames(sql), kInfoTable)) {
        const auto info = sqlhandle::execute(sql, std::string("SELECT tableName, idOffset FROM ") + kInfoTable);
        for (const auto& row : info.rows)
            stated[row[0]] = share_stringToInt(row[1]);
    }

    std::vector<int> offsets;
    // Looking up a table that the file does not mention inserts 0, which keeps the result as long
    // as `tables` and in its order. If only the second of two tables states 100, the result is 0,
    // 100.
    for (const std::string& table : tables)
        offsets.push_back(stated[table]);
    return offsets;
}

std::vector<std::vector<int>> db_getRandomIds(tunevault::SQLHandle* sql, const tunevault::Names& tables, int count)
{
    // A negative count must not reach the vector below, where it would turn into an enormous size.
    if (!sql || count < 1)
        return {};

    std::minstd_rand generator = generator_seeded_by_the_clock();
    std::vector<std::vector<int>> combinations(count);
    for (const std::string& table : tables) {
        // The IDs are read once per table and serve all combinations. Three tables and a count of
        // 2 give two lists of three IDs, in table order, and the same row may be drawn twice.
        const std::vector<int> ids = sqlhandle::getIDs(sql, table);
        for (std::vector<int>& combination : combinations)
            combination.push_back(draw(ids, generator));
    }
    return combinations;
}

SplitIds db_splitIds(std::span<const int> buffer, int firstCount, int secondCount)
{
    if (!holds_both(buffer, firstCount, secondCount))
        return {};
    const auto middle = buffer.begin() + firstCount;
    // With 7, 8, 9 and counts 1 and 2, `middle` points at 8, giving 7 and then 8, 9. Elements
    // beyond both counts are left out.
    return {{buffer.begin(), middle}, {middle, middle + secondCount}};
}

void db_mergeIds(std::span<int> buffer, int firstCount, int secondCount, const SplitIds& ids)
{
    if (!holds_both(buffer, firstCount, secondCount) || std::ssize(ids.first) < firstCount ||
        std::ssize(ids.second) < secondCount)
        return;
    // `copy_n` returns the position after its last write, which is where the second part begins.
    // Surplus IDs are not copied, and the rest of the buffer keeps its values.
    const auto middle = std::copy_n(ids.first.begin(), firstCount, buffer.begin());
    std::copy_n(ids.second.begin(), secondCount, middle);
}

tunevault::Names db_filterByPrefix(tunevault::Names names, std::string_view prefix)
{
    std::erase_if(names, [prefix](const std::string& name) { return !name.starts_with(prefix); });
    return names;
}

share_status_t db_adjustBinarySize(std::string& binary, int sizeSrc, int sizeDst)
{
    // Leaving here for a size below 1 also keeps the remainder below from dividing by zero.
    if (sizeSrc < 1 || sizeSrc >= sizeDst || binary.empty())
        return SHARE_SUCCESS;
    if (binary.size() % sizeSrc != 0)
        return log_refusal(__func__, SHARE_LOGIC_ERROR, "(share::size(binary)%sizeSrc)", kSourceFile, __LINE__,
                           std::printf);

    // Built aside and moved in at the end, so the loop reads unshifted records. Six bytes widened
    // from 2 to 4 become twelve, each pair followed by two zeros.
    std::string widened;
    for (std::size_t offset = 0; offset < binary.size(); offset += sizeSrc)
        widened.append(binary, offset, sizeSrc).append(sizeDst - sizeSrc, '\0');
    binary = std::move(widened);
    return SHARE_SUCCESS;
}

const char* db_loadDataFromBinary(std::string_view binary, int sizeSrc, int sizeDst, int index)
{
    if (binary.empty())
        return nullptr;
    if (sizeDst < 1) {
        log_refusal(__func__, SHARE_LOGIC_ERROR, "sizeDst <= 0", kSourceFile, __LINE__);
        return nullptr;
    }
    // `sizeDst` is at least 1 here, so the divisor is positive even when `sizeSrc` is zero or
    // negative.
    const std::size_t size = std::max(sizeSrc, sizeDst);
    if (binary.size() % size != 0) {
        log_refusal(__func__, SHARE_LOGIC_ERROR, "(share::size(binary) % size)", kSourceFile, __LINE__);
        return nullptr;
    }
    // The lower bound is tested first because a negative index would become huge in the unsigned
    // product. In twelve bytes of 4-byte records, index 3 passes and gives offset 8, while index 4
    // needs 16 bytes and falls back to offset 0.
    const bool exists = index >= 1 && index * size <= binary.size();
    // The result points into the caller's bytes and is valid only as long as they are.
    return binary.data() + (exists ? (index - 1) * size : 0);
}

} // namespace awb
