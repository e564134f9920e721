// Writes the second generation's look-up tables in their stored form.
//
//     const auto fade = add_lut(tuning.normal2, Curve{{20, 0}, {60, 1}});
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "dbaccessor/groups.h"

namespace sim {

/// Each is a list of ascending keys with what belongs to them.
using Curve = std::vector<std::pair<float, float>>;
using Table2d = std::vector<std::pair<float, Curve>>;
using Table3d = std::vector<std::pair<float, Table2d>>;

/// These append a LUT to those that they have written before, and give its id. `fallback` is its value while its
/// inputs are not valid. They throw `std::length_error` when the group is full.
std::uint16_t add_lut(config::awb_groupnormal2_Param& group, float constant);
std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Curve& curve, float fallback = 0);
std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Table2d& table, float fallback = 0);
std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Table3d& table, float fallback = 0);

} // namespace sim
