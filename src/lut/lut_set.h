// A set of look-up tables in flat arrays, as the tuning stores them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen2/luts.h"

namespace awb {

/// The points of a 1D record. Empty when the record is missing or damaged.
struct LutCurve {
    std::span<const float> keys;
    std::span<const float> values;
};

/// A 2D or 3D record: key `i` belongs to record `first_record + i` of the next lower dimension. Empty when the record
/// is missing or damaged.
struct LutTable {
    std::span<const float> keys;
    size_t first_record = 0;
};

/// The records of one kind.
template <typename Record, size_t kCapacity>
struct LutRecords {
    std::array<Record, kCapacity> items{};
    uint16_t count = 0;

    const Record* find(size_t index) const { return index < count ? &items[index] : nullptr; }
    /// Appending leaves the last place empty.
    bool has_room_for(size_t more) const { return count + more < kCapacity; }
    void append(const Record& record) { items[count++] = record; }
};

/// The records come from the tuning and may point anywhere, so read them through the member functions.
struct awb2_lut_set_t {
    std::array<float, AWB2_LUT_DATA_WORDS> data{};
    uint16_t data_used = 0; ///< kept only by appending; 0 in an unpacked set
    LutRecords<awb2_lut_1d_t, AWB2_LUT_MAX_1D> curves;
    LutRecords<awb2_lut_2d_t, AWB2_LUT_MAX_2D> tables_2d;
    LutRecords<awb2_lut_3d_t, AWB2_LUT_MAX_3D> tables_3d;
    LutRecords<awb2_lut_desc_t, AWB2_LUT_MAX_LUTS> luts;

    LutCurve curve(size_t record) const;
    LutTable table_2d(size_t record) const;
    LutTable table_3d(size_t record) const;

    /// The outermost record of LUT `id`; empty unless the LUT is of that type.
    LutCurve lut_1d(size_t id) const;
    LutTable lut_2d(size_t id) const;
    LutTable lut_3d(size_t id) const;

    /// 0 for a LUT that the set lacks.
    float default_value(size_t id) const;

    /// Write access to words that one of the functions above has returned.
    std::span<float> edit(std::span<const float> words);

    void clear();
};

/// Fills `set` from the two stored records. A description beyond the limits of a set leaves it empty and gives false.
bool awb2_lut_unpack(awb2_lut_set_t& set, const awb_lutdescription_Param& description, const awb_lutdata_Param& data);

/// The inverse. False, with nothing written, when the records do not fit into a description.
bool awb2_lut_pack(const awb2_lut_set_t& set, awb_lutdescription_Param& description, awb_lutdata_Param& data);

} // namespace awb
