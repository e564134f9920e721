// System properties: short named texts that switch debugging on. A port to a device replaces system_properties.cpp.
//
// Here they live in the process. The environment variable CHROMA_EQ_PROPERTIES ("name=value,name=value") gives their
// first values.
#pragma once

namespace awb {

/// Copies the value into `value`, which holds AWB_PROPERTY_VALUE_SIZE bytes, and returns its length. An absent
/// property is the empty text. Allocates nothing.
int system_property_get(const char* name, char* value);

/// Returns 0, or -1 for a null name or a value of more than 91 characters. The empty text removes the property.
int system_property_set(const char* name, const char* value);

} // namespace awb
