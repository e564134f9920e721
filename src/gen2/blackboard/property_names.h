// Which properties and maps are chromaticities or gains, and whose: for tools that draw them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace awb {

enum class PropValueKind : uint32_t { kUnknown = 0, kXr = 1, kYr = 2, kGainR = 3, kGainB = 4, kOther = 5 };

struct PropName {
    uint32_t id;
    PropValueKind kind;
    std::string name;
};

/// The tables are built on first use and last as long as the process.
std::span<const PropName> property_names();
std::span<const PropName> property_map_names();

/// kUnknown for an id that the table lacks.
PropValueKind find_value_kind(std::span<const PropName> table, uint32_t id);

} // namespace awb
