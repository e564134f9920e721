#include "runtime/int_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace awb {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view skip_white_space(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

} // namespace

int share_stringToInt(std::string_view text, int if_blank)
{
    text = skip_white_space(text);
    if (text.empty())
        return if_blank;

    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);

    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789")))
        magnitude = std::min(magnitude * 10 + (digit - '0'), limit);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::vector<int> share_stringToInts(std::string_view text)
{
    std::vector<int> values;
    for (text = skip_white_space(text); !text.empty(); text = skip_white_space(text)) {
        const std::string_view word = text.substr(0, text.find_first_of(kWhiteSpace));
        values.push_back(share_stringToInt(word));
        text.remove_prefix(word.size());
    }
    return values;
}

std::string share_intToString(int value)
{
    return std::to_string(value);
}

std::string share_intsToString(std::span<const int> values)
{
    std::string text;
    for (const int value : values) {
        if (!text.empty())
            text += ' ';
        text += share_intToString(value);
    }
    return text;
}

} // namespace awb
