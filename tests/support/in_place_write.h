// A write onto a file in place, as a copy onto it makes: it takes no lock.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace awb::test {

/// Writes `bytes` at `offset` of `path` from another process, emptying the file first when `empty_first`. The file's
/// time is then one that it never had, so that the write shows however coarse the clock that dates files is.
void write_in_place(const std::string& path, std::string_view bytes, off_t offset, bool empty_first);

} // namespace awb::test
