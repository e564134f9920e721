/*
 * Gives checked access to a set's records and converts a set from and to its stored form.
 * Unpacking tests only how the description is divided into sections; where a record points is
 * tested on each read, and a bad one then yields an empty view. A LUT id leads to a description,
 * this to an outermost record, and tables lead on to records of the next lower dimension. Packing
 * writes the sections in the order in which unpacking reads them: curves, 2D tables, 3D tables,
 * LUTs.
 */
#include "lut/lut_set.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace awb {
namespace {

constexpr size_t kWordsPerRecord = 3;

// Adds as `size_t`, so 65535 + 1 is 65536 and does not wrap to 0 as 16 bits would.
bool lies_in_data(size_t index, size_t count)
{
    return index + count <= AWB2_LUT_DATA_WORDS;
}

// `first_record` is passed on unchecked; a number that no record has shows when that record is
// looked up.
LutTable view_table(const awb2_lut_set_t& set, const awb2_lut_table_t* table)
{
    if (!table || !lies_in_data(table->key_index, table->count))
        return {};
    return {{set.data.data() + table->key_index, table->count}, table->first_record};
}

/// The record index of LUT `id`, or one that no record has when the LUT is not of `type`.
size_t record_of(const awb2_lut_set_t& set, size_t id, awb2_lut_type type)
{
    const awb2_lut_desc_t* lut = set.luts.find(id);
    // A set's count has 16 bits, so no lookup can succeed with `SIZE_MAX`.
    return lut && lut->type == type ? lut->record : SIZE_MAX;
}

template <typename Record, size_t kCapacity>
bool unpack_section(LutRecords<Record, kCapacity>& records, const awb_lutdescription_Param& description, size_t begin,
                    size_t end)
{
    // Comes before the subtraction below, which would wrap if `end` were smaller.
    if (end < begin || end > AWB2_LUT_RECORD_WORDS)
        return false;
    // Words 6 to 15 hold 3 records, while 6 to 14 are refused for the incomplete last one.
    const size_t count = (end - begin) / kWordsPerRecord;
    if (count > kCapacity || (end - begin) % kWordsPerRecord != 0)
        return false;
    // Copies raw words, so each record type must be exactly `kWordsPerRecord` words of the
    // description in size.
    std::memcpy(records.items.data(), description.words + begin, count * sizeof(Record));
    records.count = static_cast<uint16_t>(count);
    return true;
}

/// Returns the end of the section.
template <typename Record, size_t kCapacity>
uint16_t pack_section(const LutRecords<Record, kCapacity>& records, awb_lutdescription_Param& description, size_t begin)
{
    // Has no check of its own; the caller must have made sure that all sections fit.
    std::memcpy(description.words + begin, records.items.data(), records.count * sizeof(Record));
    return static_cast<uint16_t>(begin + records.count * kWordsPerRecord);
}

} // namespace

// Either array out of range empties both, so keys and values always have the same length and an
// index into one is valid for the other.
LutCurve awb2_lut_set_t::curve(size_t record) const
{
    const awb2_lut_1d_t* found = curves.find(record);
    if (!found || !lies_in_data(found->key_index, found->count) || !lies_in_data(found->value_index, found->count))
        return {};
    return {{data.data() + found->key_index, found->count}, {data.data() + found->value_index, found->count}};
}

LutTable awb2_lut_set_t::table_2d(size_t record) const
{
    return view_table(*this, tables_2d.find(record));
}

LutTable awb2_lut_set_t::table_3d(size_t record) const
{
    return view_table(*this, tables_3d.find(record));
}

LutCurve awb2_lut_set_t::lut_1d(size_t id) const
{
    return curve(record_of(*this, id, AWB2_LUT_1D));
}

LutTable awb2_lut_set_t::lut_2d(size_t id) const
{
    return table_2d(record_of(*this, id, AWB2_LUT_2D));
}

LutTable awb2_lut_set_t::lut_3d(size_t id) const
{
    return table_3d(record_of(*this, id, AWB2_LUT_3D));
}

float awb2_lut_set_t::default_value(size_t id) const
{
    const awb2_lut_desc_t* lut = luts.find(id);
    return lut && lies_in_data(lut->default_index, 1) ? data[lut->default_index] : 0.0f;
}

// `words` must lie in this very set, as its offset from the start of `data` is taken over. An
// empty view may hold a null pointer, for which there is no such offset.
std::span<float> awb2_lut_set_t::edit(std::span<const float> words)
{
    return words.empty() ? std::span<float>{} : std::span(data).subspan(words.data() - data.data(), words.size());
}

// No destructor runs before the members are built anew, so they must not own anything. Views taken
// earlier still point into `data`, which is then all 0.
void awb2_lut_set_t::clear()
{
    // In place: a temporary of this size does not belong on the host's stack.
    new (this) awb2_lut_set_t;
}

bool awb2_lut_unpack(awb2_lut_set_t& set, const awb_lutdescription_Param& description, const awb_lutdata_Param& data)
{
    set.clear();
    // Each section begins where the one before ended, and the first bad one stops the chain.
    const bool fits = unpack_section(set.curves, description, 0, description.end_1d) &&
                      unpack_section(set.tables_2d, description, description.end_1d, description.end_2d) &&
                      unpack_section(set.tables_3d, description, description.end_2d, description.end_3d) &&
                      unpack_section(set.luts, description, description.end_3d, description.end_luts);
    if (fits)
        std::copy(std::begin(data.words), std::end(data.words), set.data.begin());
    else
        set.clear();
    return fits;
}

bool awb2_lut_pack(const awb2_lut_set_t& set, awb_lutdescription_Param& description, awb_lutdata_Param& data)
{
    const size_t records = set.curves.count + set.tables_2d.count + set.tables_3d.count + set.luts.count;
    // Must stay ahead of the first write, so that a refusal leaves both outputs as they were.
    if (records * kWordsPerRecord > AWB2_LUT_RECORD_WORDS)
        return false;

    std::fill(std::begin(description.reserved1), std::end(description.reserved1), 0);
    std::fill(std::begin(description.words), std::end(description.words), 0);
    // Two curves, one 2D table, no 3D table and three LUTs give the ends 6, 9, 9 and 18.
    description.end_1d = pack_section(set.curves, description, 0);
    description.end_2d = pack_section(set.tables_2d, description, description.end_1d);
    description.end_3d = pack_section(set.tables_3d, description, description.end_2d);
    description.end_luts = pack_section(set.luts, description, description.end_3d);
    std::copy(set.data.begin(), set.data.end(), data.words);
    return true;
}

} // namespace awb
