// How failed expectations show the library's small records.
#pragma once

#include <ostream>

#include "runtime/gain.h"
#include "runtime/geometry.h"

// This operator and the next stand outside awb because argument-dependent lookup searches the
// namespace of the printed type; without them GoogleTest would show raw bytes.
inline std::ostream& operator<<(std::ostream& out, const awb_gain_t& gain)
{
    return out << '{' << gain.r << ", " << gain.g << ", " << gain.b << '}';
}

inline std::ostream& operator<<(std::ostream& out, const awb_xy_t& point)
{
    return out << '(' << point.x << ", " << point.y << ')';
}

namespace awb {

// Rgb belongs to awb, so its operator does too.
inline std::ostream& operator<<(std::ostream& out, const Rgb& color)
{
    return out << '(' << color.r << ", " << color.g << ", " << color.b << ')';
}

} // namespace awb
