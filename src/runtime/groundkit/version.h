// The version of GroundKit, the utility module. Every frame's debug information carries it.
#pragma once

#include <cstdint>

namespace awb {

constexpr int32_t GroundKit_GetModuleVersion()
{
    return 21585;
}

constexpr const char* GroundKit_GetModuleVersionString()
{
    return "$Module: GroundKit $$Rev: 21585 $$DateUTC: 2025-06-26 07:48:10Z $";
}

} // namespace awb
