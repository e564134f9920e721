// The text form of one tuning record: the variables of its depth, then its body between two indented delimiters.
//
// A record type gets a body by overloading the two hooks in its own namespace. None of the library's types does, so
// their text is empty and reading changes none of them.
#pragma once

#include <cstdint>
#include <string>

#include "hosttools/table.h"

namespace awb {

/// The texts of the variables by name.
using TextVariables = share::TextMap;

/// Appends the record's fields to `body`. `depth` is one more than the record's own.
template <typename Record>
void toCStructTextBody(const Record& /*record*/, uint32_t /*mode*/, std::string& /*body*/, int32_t /*depth*/,
                       const TextVariables& /*variables*/, uint64_t& /*seed*/)
{
}

/// Reads them back from a body that is not empty.
template <typename Record>
void fromCStructTextBody(Record& /*record*/, uint32_t /*mode*/, const std::string& /*body*/, int32_t /*depth*/,
                         TextVariables& /*variables*/, uint64_t& /*seed*/)
{
}

/// The form around `body`; empty for an empty body.
std::string enclose_body(const std::string& body, const std::string& type_name, const std::string& short_name,
                         int32_t depth, const TextVariables& variables);

/// Stores the variables of this depth, as empty those that `text` lacks, and returns the body.
std::string extract_body(const std::string& text, const std::string& type_name, const std::string& short_name,
                         int32_t depth, TextVariables& variables);

/// Appends the record's form to `text` and folds its short name into `seed`.
template <typename Record>
void toCStructText(uint32_t mode, std::string& text, const Record& record, const std::string& type_name,
                   const std::string& short_name, int32_t depth, const TextVariables& variables, uint64_t& seed)
{
    share::hashCombine(short_name, seed);
    std::string body;
    toCStructTextBody(record, mode, body, depth + 1, variables, seed);
    text += enclose_body(body, type_name, short_name, depth, variables);
}

/// Reads the record's form from anywhere in `text`. Only a body folds its short name into `seed`.
template <typename Record>
void fromCStructText(uint32_t mode, const std::string& text, Record& record, const std::string& type_name,
                     const std::string& short_name, int32_t depth, TextVariables& variables, uint64_t& seed)
{
    const std::string body = extract_body(text, type_name, short_name, depth, variables);
    if (body.empty())
        return;
    share::hashCombine(short_name, seed);
    fromCStructTextBody(record, mode, body, depth + 1, variables, seed);
}

} // namespace awb
