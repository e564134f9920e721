/*
 * Appends look-up tables to a group that stores them in two flat arrays: three-word records in
 * `lutdescription`, and keys, values and defaults in `lutdata`. Each `add_lut` writes the
 * innermost curves first, then the tables that refer to them, and last the LUT's own record, whose
 * position is the id. A `Writer` lives for one call and reads its state back from the group, so
 * the group must start zeroed and be written only through these functions.
 */
#include "simulator/tuning/luts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

namespace sim {
namespace {

constexpr std::uint16_t kRecordWords = 3;

// In the order of storage, which `ends_` shares: each section starts where the one before it ends.
enum Section { kCurves, kTables2d, kTables3d, kLuts };

class Writer {
public:
    explicit Writer(config::awb_groupnormal2_Param& group)
        : description_(group.lutdescription), data_(group.lutdata), ends_{&description_.end_1d, &description_.end_2d,
                                                                          &description_.end_3d, &description_.end_luts},
          // A LUT's default is the last word written for it, and its index the last word of its descriptor.
          data_used_(count(kLuts) == 0 ? 0 : description_.words[description_.end_luts - 1] + 1)
    {
    }

    std::uint16_t count(Section section) const
    {
        // The ends are in words: with `end_1d` at 6 and `end_2d` at 9 there are two curves and one
        // 2D table.
        return (*ends_[section] - (section == kCurves ? 0 : *ends_[section - 1])) / kRecordWords;
    }

    std::uint16_t add_lut(awb2_lut_type type, std::uint16_t record, float fallback)
    {
        // The default must be the last data word of a LUT, since the next `Writer` continues right
        // behind it.
        return add_record(kLuts, {static_cast<std::uint16_t>(type), record, add_word(fallback)});
    }

    std::uint16_t add(const Curve& curve)
    {
        const std::uint16_t keys = add_keys(curve);
        const std::uint16_t values = data_used_;
        for (const auto& [key, value] : curve)
            add_word(value);
        // A curve of two points written from data word 10 has its keys at 10 and 11 and its values
        // at 12 and 13, so its record is {2, 10, 12}.
        return add_record(kCurves, {static_cast<std::uint16_t>(curve.size()), keys, values});
    }

    std::uint16_t add(const Table2d& table) { return add_table(table, kTables2d, kCurves); }
    std::uint16_t add(const Table3d& table) { return add_table(table, kTables3d, kTables2d); }

private:
    template <class Table>
    std::uint16_t add_table(const Table& table, Section own, Section inner)
    {
        // Only the first inner record is stored, so the items must follow each other without a
        // gap. With five curves present, a 2D table of three gets curves 5 to 7.
        const std::uint16_t first = count(inner);
        for (const auto& [key, item] : table)
            add(item);
        return add_record(own, {static_cast<std::uint16_t>(table.size()), add_keys(table), first});
    }

    template <class Table>
    std::uint16_t add_keys(const Table& table)
    {
        const std::uint16_t first = data_used_;
        for (const auto& [key, item] : table)
            add_word(key);
        return first;
    }

    std::uint16_t add_word(float word)
    {
        if (data_used_ == AWB2_LUT_DATA_WORDS)
            throw std::length_error("no room for more LUT data");
        data_.words[data_used_] = word;
        return data_used_++;
    }

    /// Moves the later sections up.
    std::uint16_t add_record(Section section, const std::array<std::uint16_t, kRecordWords>& record)
    {
        if (description_.end_luts + kRecordWords > AWB2_LUT_RECORD_WORDS)
            throw std::length_error("no room for more LUT records");
        std::uint16_t* const end = description_.words + description_.end_luts;
        // The record is written behind the last section and then rotated to the end of its own.
        // With ends of 6, 9, 9 and 12, a new curve goes to words 12 to 14, moves to 6 to 8, and
        // the ends become 9, 12, 12 and 15. Indices count within a section, so those already
        // stored stay valid.
        std::rotate(description_.words + *ends_[section], end, std::copy(record.begin(), record.end(), end));
        for (std::size_t later = section; later < ends_.size(); ++later)
            *ends_[later] += kRecordWords;
        return count(section) - 1;
    }

    // Keep this order: members are initialized as declared, and `data_used_` calls `count`, which
    // reads the others.
    awb_lutdescription_Param& description_;
    awb_lutdata_Param& data_;
    std::array<std::uint16_t*, 4> ends_;
    std::uint16_t data_used_;
};

} // namespace

std::uint16_t add_lut(config::awb_groupnormal2_Param& group, float constant)
{
    Writer writer(group);
    // A constant has no table to refer to; its value travels as the default.
    return writer.add_lut(AWB2_LUT_0D, writer.count(kLuts), constant);
}

std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Curve& curve, float fallback)
{
    Writer writer(group);
    return writer.add_lut(AWB2_LUT_1D, writer.add(curve), fallback);
}

std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Table2d& table, float fallback)
{
    Writer writer(group);
    return writer.add_lut(AWB2_LUT_2D, writer.add(table), fallback);
}

std::uint16_t add_lut(config::awb_groupnormal2_Param& group, const Table3d& table, float fallback)
{
    Writer writer(group);
    return writer.add_lut(AWB2_LUT_3D, writer.add(table), fallback);
}

} // namespace sim
