// Copies between a tuning record and the shorter form that NVRAM has of it.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace awb {

/// Copies the bytes that both have. The rest of a longer `to` stays as it is.
template <typename To, typename From>
void copy_leading_part(To& to, const From& from)
{
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    std::memcpy(&to, &from, std::min(sizeof to, sizeof from));
}

} // namespace awb
