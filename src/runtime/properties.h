// Reading debug switches through a property hook. Nothing here allocates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "chroma_eq/types.h"

namespace awb {

/// The value of a property, always terminated.
using PropertyText = std::array<char, AWB_PROPERTY_VALUE_SIZE>;

/// Empty when the property is absent or there is no hook.
PropertyText property_text(awb_property_get_fn get, const char* name);

/// The decimal number that the value starts with, 0 when it starts with none; nothing when the property is absent.
std::optional<int32_t> find_property_int(awb_property_get_fn get, const char* name);

/// The same with `fallback` for an absent property.
int32_t property_int(awb_property_get_fn get, const char* name, int32_t fallback = 0);

} // namespace awb
