// Which row a record holds, and which it held when the load under way began.
#pragma once

#include <optional>
#include <utility>

#include "platform/store/columns.h"

namespace tunevault {

/// The row that a record holds, when that is known, which a load does not read again. `restore` puts back the row that
/// `save` found, as a load that failed must. That row is never copied: it is moved aside when something first replaces
/// it, so that neither a read nor a take-back allocates for it.
class HeldRow {
public:
    bool is(const WhereMap& where) const { return row_ && *row_ == where; }

    /// For a read into the record, which `end_read` or `cancel_read` ends: until then the record holds no row for
    /// certain, as memory may run out part way.
    void start_read() noexcept
    {
        read_set_aside_ = !set_aside_;
        if (read_set_aside_)
            set_row_aside();
        else
            before_read_ = std::exchange(row_, std::nullopt);
    }

    /// The read went well: the record holds the row at `where`.
    void end_read(WhereMap where) noexcept
    {
        before_read_.reset();
        row_ = std::move(where);
    }

    /// The read failed and left the record as it was, which holds the row that it held before.
    void cancel_read() noexcept
    {
        if (read_set_aside_) {
            row_ = std::exchange(saved_, std::nullopt);
            set_aside_ = false;
        } else {
            row_ = std::exchange(before_read_, std::nullopt);
        }
    }

    void forget() noexcept
    {
        if (set_aside_)
            row_.reset();
        else
            set_row_aside();
    }

    /// Marks the start of a load, whose row `restore` puts back.
    void save() noexcept
    {
        saved_.reset();
        set_aside_ = false;
    }

    void restore() noexcept
    {
        if (set_aside_)
            row_ = std::exchange(saved_, std::nullopt);
        set_aside_ = false;
        before_read_.reset();
    }

private:
    void set_row_aside() noexcept
    {
        saved_ = std::exchange(row_, std::nullopt);
        set_aside_ = true;
    }

    std::optional<WhereMap> row_;
    std::optional<WhereMap> saved_;       ///< the row that `save` found, once something replaced it
    bool set_aside_ = false;              ///< whether `saved_` holds it; until then `row_` still does
    std::optional<WhereMap> before_read_; ///< the row before the read under way, unless it is `saved_`
    bool read_set_aside_ = false;         ///< whether the read under way set the saved row aside
};

} // namespace tunevault
