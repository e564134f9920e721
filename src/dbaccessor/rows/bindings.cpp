#include "dbaccessor/rows/bindings.h"

#include <algorithm>
#include <cstring>

#include "runtime/int_text.h"

namespace tunevault {

Pointer bind_int(int& value)
{
    return {
        .load = [&value](const std::string& text) { value = awb::share_stringToInt(text, value); },
        .save = [&value](std::string& text) { text = awb::share_intToString(value); },
    };
}

Pointer bind_set(std::set<int>& values)
{
    const auto load = [&values](const std::string& text) {
        const std::vector<int> numbers = awb::share_stringToInts(text);
        values = std::set(numbers.begin(), numbers.end());
    };
    const auto save = [&values](std::string& text) {
        text = awb::share_intsToString(std::vector(values.begin(), values.end()));
    };
    return {load, save};
}

Pointer bind_record(std::span<std::byte> record)
{
    const auto load = [record](const std::string& text) {
        std::memcpy(record.data(), text.data(), std::min(text.size(), record.size()));
    };
    const auto save = [record](std::string& text) {
        text.assign(reinterpret_cast<const char*>(record.data()), record.size());
    };
    return {load, save};
}

} // namespace tunevault
