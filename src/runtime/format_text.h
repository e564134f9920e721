// printf into a string. It allocates, so it is not for a steady frame.
#pragma once

#include <cstdarg>
#include <string>

namespace awb {

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string vformat_text(const char* format, va_list args);

} // namespace awb
