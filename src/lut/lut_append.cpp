/*
 * Appends curves to a LUT set and copies whole LUTs from one set to another. Keys and values go
 * into the set's shared data array and records refer to them by index, so a copy is appended anew
 * with indices of its own. A 2D copy passes its rows through the 1D copy.
 */
#include "lut/lut_append.h"

#include <algorithm>

namespace awb {
namespace {

bool has_data_room_for(const awb2_lut_set_t& set, size_t words)
{
    return set.data_used + words < set.data.size();
}

} // namespace

std::optional<uint16_t> append_lut_data(awb2_lut_set_t& set, std::span<const float> words)
{
    if (!has_data_room_for(set, words.size()))
        return std::nullopt;
    const uint16_t index = set.data_used;
    std::copy(words.begin(), words.end(), set.data.begin() + index);
    set.data_used += static_cast<uint16_t>(words.size());
    return index;
}

bool append_lut_curve(awb2_lut_set_t& set, std::span<const float> keys, std::span<const float> values)
{
    // Room for the record and both arrays is checked before anything is written, so a refused
    // curve leaves the set as it was.
    if (!set.curves.has_room_for(1) || !has_data_room_for(set, keys.size() + values.size()))
        return false;
    // Braces evaluate left to right: with `data_used` at 100, five keys go to 100 and their values
    // to 105.
    set.curves.append({static_cast<uint16_t>(keys.size()), *append_lut_data(set, keys), *append_lut_data(set, values)});
    return true;
}

bool awb2_lut_copy_1d(const awb2_lut_set_t& source, size_t record, awb2_lut_set_t& target)
{
    const LutCurve curve = source.curve(record);
    return append_lut_curve(target, curve.keys, curve.values);
}

bool awb2_lut_copy_2d(const awb2_lut_set_t& source, size_t record, awb2_lut_set_t& target)
{
    const LutTable table = source.table_2d(record);
    return append_lut_table(target, target.tables_2d, target.curves, table.keys,
                            [&](size_t i) { return awb2_lut_copy_1d(source, table.first_record + i, target); });
}

uint16_t awb2_lut_copy_to_set2(const awb2_lut_set_t& main, uint32_t id, awb2_lut_set_t& second)
{
    const awb2_lut_desc_t* lut = main.luts.find(id);
    std::optional<uint16_t> copy;
    if (lut && lut->type == AWB2_LUT_1D) {
        copy = append_lut(second, AWB2_LUT_1D, second.curves.count, main.default_value(id),
                          [&] { return awb2_lut_copy_1d(main, lut->record, second); });
    } else if (lut && lut->type == AWB2_LUT_2D) {
        copy = append_lut(second, AWB2_LUT_2D, second.tables_2d.count, main.default_value(id),
                          [&] { return awb2_lut_copy_2d(main, lut->record, second); });
    }
    // An unknown id, another type of LUT and a failed copy all give 0.
    return copy.value_or(0);
}

} // namespace awb
