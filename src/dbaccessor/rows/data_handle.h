// The row handle: one table, one record that its rows are read into, and a cache of the rows read so far.
#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "dbaccessor/rows/held_row.h"
#include "dbaccessor/rows/row_types.h"
#include "dbaccessor/rows/table_reader.h"

namespace tunevault {

/// What went wrong in a load stays with the connection, for `db_getErrCode`.
template <class T>
class DataHandle : public TableReader {
public:
    using Cache = std::map<WhereMap, T>;
    static constexpr int kUnlimited = -1;

    DataHandle() : DataHandle(std::make_unique<T>()) {}
    explicit DataHandle(const T& initial) : DataHandle(std::make_unique<T>(initial)) {}

    /// The record. It keeps its address for the life of the handle.
    T& data() { return *data_; }

    /// Makes the record hold the row with `id` or, for an ID below 1, the row that the record itself names.
    /// When there is no such row the record stays as it is and stands for that row from now on: stored files leave
    /// rows out, and callers ask for ID 0 to mean "no change". False when the file failed the read, which leaves the
    /// record as it was.
    bool load(SQLHandle* sql, int id)
    {
        if (!pass_first_use_gate())
            return true;
        WhereMap where = where_for(id);
        fit_to_table(sql, where);
        if (heldRow_.is(where))
            return true;

        heldRow_.start_read();
        if (const auto cached = cache_.find(where); cached != cache_.end()) {
            *data_ = cached->second;
        } else {
            // After a failed read the record is still the previous row, and must not be cached as this one.
            if (!read_row(sql, where)) {
                heldRow_.cancel_read();
                return false;
            }
            if (cacheSize_ == kUnlimited || std::cmp_less(cache_.size(), cacheSize_))
                cache_record(where);
        }
        heldRow_.end_read(std::move(where));
        return true;
    }

    /// Makes the cache hold the whole table and no more, so that loads work after the file is closed.
    /// The record is left with the last row. False when the file failed the read, which leaves the cache short.
    bool loadAll(SQLHandle* sql)
    {
        if (!pass_first_use_gate())
            return true;
        clear_cache();
        cacheSize_ =
            read_all_rows(sql, where_for(0), [this](const WhereMap& where) { cache_.insert_or_assign(where, *data_); });
        return sqlhandle::getErrCode(sql) == 0;
    }

    const Cache& cache() const { return cache_; }

    /// Limits later additions. Nothing is evicted.
    void set_cache_size(int rows) { cacheSize_ = rows; }

    /// To be called by whoever writes to the record's bound fields: it no longer holds the row last loaded.
    void forget_current_row() { heldRow_.forget(); }

    void clear_cache()
    {
        cache_.clear();
        added_.clear();
        forget_current_row();
    }

    /// Marks the start of a load, which `restore` takes back: the record, the row that it holds, and the point from
    /// which the rows that the cache takes count as added.
    void save() noexcept
    {
        savedRecord_ = *data_;
        heldRow_.save();
        added_.clear();
    }

    /// Puts back what `save` marked, as a load that failed must. Callers hold the record's address, so it must hold
    /// the set in force before the load, not the rows read before the failure; a later load reads the row that it
    /// holds; and a row cached since may stand for a state of the file that the rest of the load does not.
    /// It allocates nothing, so that a load that memory fails is taken back whole.
    void restore() noexcept
    {
        static_assert(std::is_nothrow_copy_assignable_v<T>);
        for (const WhereMap& where : added_)
            cache_.erase(where);
        added_.clear();
        *data_ = savedRecord_;
        heldRow_.restore();
    }

    /// Makes the next load of `id` read the file.
    void clear_cached_row(int id)
    {
        const WhereMap where = where_for(id);
        cache_.erase(where);
        if (heldRow_.is(where))
            forget_current_row();
    }

private:
    explicit DataHandle(std::unique_ptr<T> data)
        : TableReader(config::db_getTypeName(*data), config::buildPointerMap(*data)), data_(std::move(data)),
          savedRecord_(*data_)
    {
    }

    /// Caches the record as the row at `where`. It is noted as added first: a take-back must find every row that a
    /// load cached, whatever memory did.
    void cache_record(const WhereMap& where)
    {
        added_.push_back(where);
        if (!cache_.emplace(where, *data_).second)
            added_.pop_back();
    }

    WhereMap where_for(int id) const
    {
        const WhereMap where = id < 1 ? config::getIdColumnMap(*data_) : WhereMap{};
        return where.empty() ? makeWhere(id) : where;
    }

    std::unique_ptr<T> data_;
    T savedRecord_; ///< the record as the load under way found it, assigned in place so that a load allocates little
    Cache cache_;
    int cacheSize_ = kUnlimited;
    HeldRow heldRow_;
    std::vector<WhereMap> added_; ///< what the cache took since the load under way began
};

} // namespace tunevault
