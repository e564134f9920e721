// Changing the keys and values of LUTs in place. A LUT of another type than a function names is left alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "lut/lut_pool.h"

namespace awb {

/// `to[i] = function(from[i])` as far as both go. They may be the same words.
template <typename Function>
void map_lut_words(std::span<const float> from, std::span<float> to, Function function)
{
    std::transform(from.begin(), from.begin() + std::min(from.size(), to.size()), to.begin(), function);
}

/// The own keys of 2D LUT `to_id` become `function` of those of 2D LUT `from_id`, which has the same shape.
template <typename Function>
void awb2_lut_map_2d_keys(const awb2_lut_set_t& from, uint32_t from_id, awb2_lut_set_t& to, uint32_t to_id,
                          Function function)
{
    map_lut_words(from.lut_2d(from_id).keys, to.edit(to.lut_2d(to_id).keys), function);
}

/// The same for the keys of their curves.
template <typename Function>
void awb2_lut_map_2d_curve_keys(const awb2_lut_set_t& from, uint32_t from_id, awb2_lut_set_t& to, uint32_t to_id,
                                Function function)
{
    const LutTable source = from.lut_2d(from_id);
    const LutTable target = to.lut_2d(to_id);
    for (size_t i = 0; i < std::min(source.keys.size(), target.keys.size()); ++i)
        map_lut_words(from.curve(source.first_record + i).keys, to.edit(to.curve(target.first_record + i).keys),
                      function);
}

template <typename Function>
void awb2_lut_map_1d_values(awb2_lut_set_t& set, uint32_t id, Function function)
{
    const std::span<const float> values = set.lut_1d(id).values;
    map_lut_words(values, set.edit(values), function);
}

/// One point of four LUTs of the same shape. Keys of axes that the LUTs lack are 0.
struct JointLutPoint {
    float k3;  ///< changes to it are dropped
    float k2;  ///< likewise
    float key; ///< on the curve; a change applies to all four
    std::array<float, 4> values;
};

using JointLutEdit = std::function<void(JointLutPoint&)>;

/// Lets `edit` change every point of four LUTs together, as far as they all have it. Of 0D LUTs it changes the default
/// values, which take effect with the next binding.
void edit_luts_jointly(awb2_lut_set_t& set, const std::array<uint32_t, 4>& ids, const JointLutEdit& edit);

/// Turns two 3D LUTs of R and B gains into LUTs of X and Y. False unless both are 3D.
bool awb2_lut_3d_gain_to_xy(awb2_lut_pool_t& pool, uint32_t r_id, uint32_t b_id, awb_rotation_t rotation);

} // namespace awb
