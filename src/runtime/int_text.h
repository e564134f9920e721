// Integers as decimal text and back. Nothing here reports an error.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace awb {

/// The decimal number at the head of `text`, clamped to the range of an int; 0 when it starts with no number.
/// A blank text gives `if_blank`.
int share_stringToInt(std::string_view text, int if_blank = 0);

/// One number for each word of `text`.
std::vector<int> share_stringToInts(std::string_view text);

std::string share_intToString(int value);

/// The values with one blank between them.
std::string share_intsToString(std::span<const int> values);

} // namespace awb
