#include "runtime/properties.h"

#include <cstdlib>

namespace awb {

PropertyText property_text(awb_property_get_fn get, const char* name)
{
    PropertyText text{};
    if (get)
        get(name, text.data());
    text.back() = '\0';
    return text;
}

std::optional<int32_t> find_property_int(awb_property_get_fn get, const char* name)
{
    const PropertyText text = property_text(get, name);
    if (text.front() == '\0')
        return std::nullopt;
    return static_cast<int32_t>(std::strtoll(text.data(), nullptr, 10));
}

int32_t property_int(awb_property_get_fn get, const char* name, int32_t fallback)
{
    return find_property_int(get, name).value_or(fallback);
}

} // namespace awb
