// Adding LUTs to a set. Whatever does not fit is refused; the parts of it that did fit keep their room.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lut/lut_set.h"

namespace awb {

/// Appends a 1D record with one value for each key.
bool append_lut_curve(awb2_lut_set_t& set, std::span<const float> keys, std::span<const float> values);

/// Appends `words` to the data and returns their index.
std::optional<uint16_t> append_lut_data(awb2_lut_set_t& set, std::span<const float> words);

/// Appends a record to `tables`. `append_item(i)` must append the record of key `i` to `items`.
template <typename Tables, typename Items, typename AppendItem>
bool append_lut_table(awb2_lut_set_t& set, Tables& tables, const Items& items, std::span<const float> keys,
                      AppendItem append_item)
{
    if (!tables.has_room_for(1) || !items.has_room_for(keys.size()))
        return false;
    const uint16_t first_record = items.count;
    const std::optional<uint16_t> key_index = append_lut_data(set, keys);
    if (!key_index)
        return false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!append_item(i))
            return false;
    }
    tables.append({static_cast<uint16_t>(keys.size()), *key_index, first_record});
    return true;
}

/// Appends a LUT and returns its id. `append_record()` must append its outermost record, which will have the index
/// `record`.
template <typename AppendRecord>
std::optional<uint16_t> append_lut(awb2_lut_set_t& set, awb2_lut_type type, uint16_t record, float default_value,
                                   AppendRecord append_record)
{
    if (set.luts.count == set.luts.items.size())
        return std::nullopt;
    const std::optional<uint16_t> default_index = append_lut_data(set, {&default_value, 1});
    if (!default_index || !append_record())
        return std::nullopt;
    set.luts.append({static_cast<uint16_t>(type), record, *default_index});
    return static_cast<uint16_t>(set.luts.count - 1);
}

/// These copy one record, with all that it holds, to the end of another set.
bool awb2_lut_copy_1d(const awb2_lut_set_t& source, size_t record, awb2_lut_set_t& target);
bool awb2_lut_copy_2d(const awb2_lut_set_t& source, size_t record, awb2_lut_set_t& target);

/// Copies a 1D or 2D LUT into a pool's second set and returns its id there, or 0.
uint16_t awb2_lut_copy_to_set2(const awb2_lut_set_t& main, uint32_t id, awb2_lut_set_t& second);

} // namespace awb
