#include "dbaccessor/rows/table_reader.h"

#include <algorithm>
#include <utility>

#include "dbaccessor/modules.h"
#include "runtime/int_text.h"

namespace tunevault {

TableReader::TableReader(std::string_view table, PointerMap bindings) : table_(table), ptrMap_(std::move(bindings)) {}

bool TableReader::hasTable(const Names& table_names)
{
    tableExists_ = std::find(table_names.begin(), table_names.end(), table_) != table_names.end();
    return tableExists_;
}

WhereMap TableReader::makeWhere(int id) const
{
    return {{awb::id_column(table_), awb::share_intToString(id)}};
}

bool TableReader::pass_first_use_gate()
{
    if (!std::exchange(firstUseDone_, true))
        enabled_ = tableExists_;
    return enabled_;
}

void TableReader::fit_to_table(SQLHandle* sql, WhereMap& where)
{
    // A change of keys comes here for every table, cache hits included, so the file is asked only once.
    if (tableColumns_.empty())
        updateColumnInfo(sql, table_, where, ptrMap_, columnTypes_, tableColumns_);
    eraseColumnsMissing(tableColumns_, where, ptrMap_);
}

bool TableReader::read_row(SQLHandle* sql, const WhereMap& where)
{
    Row row;
    savePtrToMap(ptrMap_, row, encoder);
    if (sqlhandle::select(sql, table_, where, row, columnTypes_) != 0)
        return false;
    loadPtrFromMap(row, ptrMap_, decoder);
    return true;
}

int TableReader::read_all_rows(SQLHandle* sql, WhereMap where, const std::function<void(const WhereMap&)>& on_row)
{
    const Table table = sqlhandle::execute(sql, "SELECT * FROM " + quote_name(table_));
    fit_to_table(sql, where);

    std::vector<std::pair<std::size_t, const Pointer*>> bound_columns;
    std::vector<std::pair<std::size_t, std::string*>> where_columns;
    for (std::size_t position = 0; position < table.columns.size(); ++position) {
        if (const auto binding = ptrMap_.find(table.columns[position]); binding != ptrMap_.end())
            bound_columns.emplace_back(position, &binding->second);
        if (const auto entry = where.find(table.columns[position]); entry != where.end())
            where_columns.emplace_back(position, &entry->second);
    }

    for (const auto& row : table.rows) {
        for (const auto& [position, binding] : bound_columns)
            loadPtr(row[position], *binding, decoder);
        for (const auto& [position, text] : where_columns)
            *text = row[position];
        on_row(where);
    }
    return static_cast<int>(table.rows.size());
}

} // namespace tunevault
