// The second generation's blackboard: the values that its stages and the assists publish for each other, by id.
// An id that names no property is ignored on writing and reads as 0.
#pragma once

#include <array>
#include <cstddef>

#include "chroma_eq/tuning/gen2/properties.h"

namespace awb {

/// The number of properties in each group.
inline constexpr std::array<size_t, AWB2_PROP_GRP_END> kPropGroupSizes = {0,
                                                                          2,
                                                                          12,
                                                                          25,
                                                                          9,
                                                                          AWB2_PROP_CS_NUM,
                                                                          AWB2_PROP_CS_NUM,
                                                                          2,
                                                                          AWB2_PROP_OD_END - AWB2_PROP_OD_CONF,
                                                                          1,
                                                                          AWB2_PROP_CUSTOM_NUM};

/// Where each group starts among the values of a store, and where the last one ends.
inline constexpr auto kPropGroupStarts = [] {
    std::array<size_t, AWB2_PROP_GRP_END + 1> starts{};
    for (size_t group = 0; group < kPropGroupSizes.size(); ++group)
        starts[group + 1] = starts[group] + kPropGroupSizes[group];
    return starts;
}();

/// An id holds the group above the index, which has this many bits.
inline constexpr int kPropIndexBits = 8;

/// The id of the property at `index` of `group`.
constexpr awb2_prop_id_t awb2_prop_id(size_t group, size_t index)
{
    return static_cast<awb2_prop_id_t>(group << kPropIndexBits | index);
}

/// The detectors' and the host's properties are valid one by one, all others by the group.
struct awb2_prop_store_t {
    std::array<float, kPropGroupStarts.back()> values{};
    std::array<bool, AWB2_PROP_GRP_END> group_valid{};
    std::array<bool, kPropGroupSizes[AWB2_PROP_GRP_CUSTOM]> custom_valid{};
    std::array<bool, kPropGroupSizes[AWB2_PROP_GRP_OD]> od_valid{};
};

/// Stores a value. Only a detector's property becomes valid by that alone.
void awb2_prop_set_value(awb2_prop_store_t& store, awb2_prop_id_t id, float value);

/// Stores values under consecutive ids.
template <typename... Values>
void set_prop_values(awb2_prop_store_t& store, awb2_prop_id_t first, Values... values)
{
    (awb2_prop_set_value(store, first++, static_cast<float>(values)), ...);
}

/// The value last stored, valid or not.
float awb2_prop_get_value(const awb2_prop_store_t& store, awb2_prop_id_t id);

/// These say whether the group of `id` is valid and, for the detectors' and the host's properties, `id` itself.
void awb2_prop_set_valid(awb2_prop_store_t& store, awb2_prop_id_t id);
void awb2_prop_set_invalid(awb2_prop_store_t& store, awb2_prop_id_t id);
bool awb2_prop_is_valid(const awb2_prop_store_t& store, awb2_prop_id_t id);

/// The value while it is valid, else 0.
float prop_value_if_valid(const awb2_prop_store_t& store, awb2_prop_id_t id);

/// Marks what the last estimate published as not valid. The values and the host's properties stay.
void invalidate_estimate_props(awb2_prop_store_t& store);

} // namespace awb
