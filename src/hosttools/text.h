// Helpers on byte strings, for tools that run beside the library. No encoding is assumed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace share {

using Strings = std::vector<std::string>;

/// Four spaces for each level.
std::string indent(int32_t depth);

/// Folds the 64-bit FNV-1 hash of `text` into `seed`. The order of the folds matters.
void hashCombine(std::string_view text, uint64_t& seed);

/// Three views that make up a text. The delimiters belong to the outer two.
struct Split {
    std::string_view head;
    std::string_view inner;
    std::string_view tail;
};

/// Cuts `text` at the first `open` and the next `close`, whatever the nesting. Nothing when either is empty or missing,
/// or when they overlap.
std::optional<Split> splitBetween(std::string_view open, std::string_view close, std::string_view text);

/// Removes spaces, tabs, carriage returns and line feeds from both ends.
void trim(std::string& text);

/// A copy without white space of any kind at its ends.
std::string trimmed(std::string_view text);

/// The pieces that `terminator` ends, and the rest unless that is empty.
Strings splitAfter(char terminator, std::string_view text);

/// Carriage returns stay in the lines.
Strings splitLines(std::string_view text);
std::string joinLines(const Strings& lines);

/// Extends a text, unless it is empty, with what `reference` has beyond its length.
void completeFrom(std::string_view reference, std::string& text);

bool isAscii(std::string_view text);

/// The licence and copyright lines that head a generated source file.
std::string sourceHeader();

} // namespace share
