// The three ways in which a column is tied to a variable. None reports an error.
#pragma once

#include <cstddef>
#include <set>
#include <span>

#include "platform/store/columns.h"

namespace tunevault {

/// Decimal text. A blank text leaves the value as it is.
Pointer bind_int(int& value);

/// Decimal numbers with white space between them. A blank text empties the set.
Pointer bind_set(std::set<int>& values);

/// The raw image of a tuning record. A short blob leaves the record's tail as it is, and a long one is cut.
Pointer bind_record(std::span<std::byte> record);

} // namespace tunevault
