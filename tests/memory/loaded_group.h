// Whether an instance holds a tuning group as the database stored it.
#pragma once

#include <cstring>

namespace awb::test {

/// True when `loaded` is there and has the bytes of `stored`.
template <typename Group>
bool holds(const Group* loaded, const Group& stored)
{
    return loaded && std::memcmp(loaded, &stored, sizeof stored) == 0;
}

} // namespace awb::test
