#include "hosttools/text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <ctime>

#include "runtime/int_text.h"

namespace share {

std::string indent(int32_t depth)
{
    return std::string(size_t{4} * std::max(depth, 0), ' ');
}

void hashCombine(std::string_view text, uint64_t& seed)
{
    constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325;
    constexpr uint64_t kPrime = 0x100000001b3;
    uint64_t hash = kOffsetBasis;
    for (const unsigned char byte : text)
        hash = hash * kPrime ^ byte;
    seed = hash ^ std::rotl(seed, 1);
}

std::optional<Split> splitBetween(std::string_view open, std::string_view close, std::string_view text)
{
    const size_t open_at = text.find(open);
    if (open.empty() || close.empty() || open_at == text.npos)
        return std::nullopt;
    const size_t inner_at = open_at + open.size();
    const size_t close_at = text.find(close, open_at + 1);
    if (close_at == text.npos || close_at < inner_at)
        return std::nullopt;
    return Split{text.substr(0, inner_at), text.substr(inner_at, close_at - inner_at), text.substr(close_at)};
}

void trim(std::string& text)
{
    constexpr std::string_view kBlanks = "\t\r\n ";
    text.erase(0, text.find_first_not_of(kBlanks));
    text.erase(text.find_last_not_of(kBlanks) + 1);
}

std::string trimmed(std::string_view text)
{
    const auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

Strings splitAfter(char terminator, std::string_view text)
{
    Strings pieces;
    while (!text.empty()) {
        pieces.emplace_back(text.substr(0, text.find(terminator)));
        text.remove_prefix(std::min(pieces.back().size() + 1, text.size()));
    }
    return pieces;
}

Strings splitLines(std::string_view text)
{
    return splitAfter('\n', text);
}

std::string joinLines(const Strings& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    return text;
}

void completeFrom(std::string_view reference, std::string& text)
{
    if (!text.empty() && reference.size() > text.size())
        text += reference.substr(text.size());
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char byte) { return byte < 0x80; });
}

std::string sourceHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return "// SPDX-License-Identifier: LicenseRef-ChromaEq\n// Copyright (c) " +
           awb::share_intToString(local.tm_year + 1900) + " The chroma_eq authors.\n";
}

} // namespace share
