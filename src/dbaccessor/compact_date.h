// The date of a parameter file as the debug information shows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace awb {

/// The number MMDDhhmm of a text "YYYY-MM-DD hh:mm"; 0 for null.
constexpr uint32_t compact_date(const char* date)
{
    if (!date)
        return 0;
    constexpr std::string_view kForm = "YYYY-MM-DD hh:mm";
    uint32_t number = 0;
    for (const std::string_view field : {"MM", "DD", "hh", "mm"}) {
        const char* digits = date + kForm.find(field);
        number = 100 * number + 10 * (digits[0] - '0') + (digits[1] - '0');
    }
    return number;
}

} // namespace awb
