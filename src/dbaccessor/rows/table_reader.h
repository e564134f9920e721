// The half of a row handle that works on column texts and so need not know the type of its record.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/store/sql_handle.h"

namespace tunevault {

class TableReader {
public:
    Coder encoder;
    Coder decoder;

    /// Notes whether the table is among `table_names`. A table found missing before the first read is never read.
    bool hasTable(const Names& table_names);

    /// What finds the row with this ID.
    WhereMap makeWhere(int id) const;

protected:
    TableReader(std::string_view table, PointerMap bindings);

    /// Whether reads are allowed. The first call settles that for good.
    bool pass_first_use_gate();

    /// Drops, from `where` and for good from the bindings, the columns that the table lacks.
    void fit_to_table(SQLHandle* sql, WhereMap& where);

    /// Loads the bound variables from the row at `where`. When there is none they keep their values, and that counts
    /// as success.
    bool read_row(SQLHandle* sql, const WhereMap& where);

    /// Loads the bound variables from each row in turn. After each it calls `on_row` with the columns of `where`,
    /// holding that row's texts. Answers the number of rows.
    int read_all_rows(SQLHandle* sql, WhereMap where, const std::function<void(const WhereMap&)>& on_row);

private:
    std::string table_;
    PointerMap ptrMap_;
    ColumnTypes columnTypes_;
    Names tableColumns_;
    bool firstUseDone_ = false;
    bool enabled_ = false;
    bool tableExists_ = true;
};

} // namespace tunevault
