// Whole files, folders and file names.
//
// The functions that return an int answer 0, or 1 for any failure. A failed read leaves its output as it was, and so
// does one that runs out of memory. A file must be smaller than 2^31 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosttools/table.h"

namespace share {

/// Reads to the end of what the file gives, whatever size it reports, so pipes and the system's files read too.
int readBinary(const std::string& path, std::string& data);

/// Refuses empty data, and then leaves the file alone.
int writeBinary(const std::string& path, std::string_view data);

/// Cells are separated by commas and rows by line feeds. Nothing is quoted or escaped.
int readCsv(const std::string& path, Table& table);
int writeCsv(const std::string& path, const Table& table);

/// The names in a folder, in the system's order; none when it cannot be opened.
Strings listDirectory(const std::string& path);

/// From the last dot on, even when that is in a folder's name.
std::string getExtension(std::string_view path);

/// `extension` includes its dot.
std::string replaceExtension(std::string path, std::string_view extension);

/// Reads the four numbers of a name such as scene__4000x3000_10_2.raw or scene__4000x3000_10_2__left.raw. `numbers`
/// has four entries afterwards, and on failure holds those read before it.
int parseRawFileName(std::string_view name, std::vector<int32_t>& numbers);

} // namespace share
