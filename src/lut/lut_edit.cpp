/*
 * Edits LUT words in place, several LUTs side by side. An edit starts from LUT ids, turns them
 * into outermost records, walks down the 3D and 2D tables to the matching curves and there
 * rewrites keys or values. The set's accessors give read-only views, and its `edit` turns such a
 * view into write access to the same words. Tables or curves of unequal length are walked only as
 * far as the shortest goes.
 */
#include "lut/lut_edit.h"

#include "runtime/chroma.h"

namespace awb {
namespace {

template <size_t kCount>
using Records = std::array<size_t, kCount>;

/// The outermost records of LUTs that are all of `type`.
template <size_t kCount>
std::optional<Records<kCount>> records_of(const awb2_lut_set_t& set, const std::array<uint32_t, kCount>& ids,
                                          awb2_lut_type type)
{
    Records<kCount> records{};
    for (size_t n = 0; n < kCount; ++n) {
        const awb2_lut_desc_t* lut = set.luts.find(ids[n]);
        // One id that is missing or of another type refuses the whole group, so callers never get
        // a partly filled array.
        if (!lut || lut->type != type)
            return std::nullopt;
        records[n] = lut->record;
    }
    return records;
}

/// Walks tables side by side: calls `visit(key, inner records)` for each position that they all have.
template <size_t kCount, typename Visit>
void walk_tables(const awb2_lut_set_t& set, LutTable (awb2_lut_set_t::*view)(size_t) const,
                 const Records<kCount>& records, Visit visit)
{
    // The loop has no bound of its own: the first table without a key `i` ends it. Tables of 5, 5,
    // 4 and 5 keys give positions 0 to 3, and a missing record, whose view is empty, ends the walk
    // at 0.
    for (size_t i = 0;; ++i) {
        Records<kCount> inner{};
        for (size_t n = 0; n < kCount; ++n) {
            const LutTable table = (set.*view)(records[n]);
            if (i >= table.keys.size())
                return;
            inner[n] = table.first_record + i;
        }
        // The key comes from the first table alone, whatever the others hold at this position.
        visit((set.*view)(records[0]).keys[i], inner);
    }
}

/// Calls `visit(k3, k2, curve records)` for the curves of 3D tables.
template <size_t kCount, typename Visit>
void walk_tables_3d(const awb2_lut_set_t& set, const Records<kCount>& records, Visit visit)
{
    walk_tables(set, &awb2_lut_set_t::table_3d, records, [&](float k3, const Records<kCount>& tables) {
        walk_tables(set, &awb2_lut_set_t::table_2d, tables,
                    [&](float k2, const Records<kCount>& curves) { visit(k3, k2, curves); });
    });
}

void edit_curves(awb2_lut_set_t& set, const Records<4>& records, float k3, float k2, const JointLutEdit& edit)
{
    std::array<LutCurve, 4> curves;
    // Ends up as the length of the shortest curve; a missing one is empty and makes it 0, so
    // nothing is edited.
    size_t points = SIZE_MAX;
    for (size_t n = 0; n < curves.size(); ++n) {
        curves[n] = set.curve(records[n]);
        points = std::min(points, curves[n].keys.size());
    }
    for (size_t i = 0; i < points; ++i) {
        JointLutPoint point{k3, k2, curves[0].keys[i], {}};
        for (size_t n = 0; n < curves.size(); ++n)
            point.values[n] = curves[n].values[i];
        edit(point);
        // Written only after all four values were read, because the views in `curves` look at
        // these same words. Where the curves share their keys, the same key is simply stored
        // again.
        for (size_t n = 0; n < curves.size(); ++n) {
            set.edit(curves[n].keys)[i] = point.key;
            set.edit(curves[n].values)[i] = point.values[n];
        }
    }
}

void edit_defaults(awb2_lut_set_t& set, const std::array<uint32_t, 4>& ids, const JointLutEdit& edit)
{
    // All three keys are 0 here, and what `edit` does to them is dropped.
    JointLutPoint point{};
    for (size_t n = 0; n < ids.size(); ++n)
        point.values[n] = set.default_value(ids[n]);
    edit(point);
    for (size_t n = 0; n < ids.size(); ++n) {
        if (const size_t index = set.luts.items[ids[n]].default_index; index < set.data.size())
            set.data[index] = point.values[n];
    }
}

void gains_to_xy(std::span<float> r_then_x, std::span<float> b_then_y, awb_rotation_t rotation)
{
    for (size_t i = 0; i < std::min(r_then_x.size(), b_then_y.size()); ++i) {
        // Needs both gains at once, so it must come before either is overwritten by its result.
        const awb_xy_t point = awb_gain_to_xy(truncated_gain(r_then_x[i], b_then_y[i]), rotation);
        r_then_x[i] = static_cast<float>(point.x);
        b_then_y[i] = static_cast<float>(point.y);
    }
}

} // namespace

void edit_luts_jointly(awb2_lut_set_t& set, const std::array<uint32_t, 4>& ids, const JointLutEdit& edit)
{
    const auto edit_at = [&](float k3, float k2, const Records<4>& curves) { edit_curves(set, curves, k3, k2, edit); };
    // A LUT has one type, so at most one of the four cases applies; ids of mixed types match none
    // and nothing changes.
    if (records_of(set, ids, AWB2_LUT_0D))
        edit_defaults(set, ids, edit);
    if (const auto curves = records_of(set, ids, AWB2_LUT_1D))
        edit_at(0, 0, *curves);
    if (const auto tables = records_of(set, ids, AWB2_LUT_2D))
        walk_tables(set, &awb2_lut_set_t::table_2d, *tables,
                    [&](float k2, const auto& curves) { edit_at(0, k2, curves); });
    if (const auto tables = records_of(set, ids, AWB2_LUT_3D))
        walk_tables_3d(set, *tables, edit_at);
}

bool awb2_lut_3d_gain_to_xy(awb2_lut_pool_t& pool, uint32_t r_id, uint32_t b_id, awb_rotation_t rotation)
{
    awb2_lut_set_t& set = pool.main;
    const auto tables = records_of(set, std::array{r_id, b_id}, AWB2_LUT_3D);
    if (!tables)
        return false;
    // Converts the curves' values only. Keys and default values stay as they are.
    walk_tables_3d(set, *tables, [&](float, float, const Records<2>& curves) {
        gains_to_xy(set.edit(set.curve(curves[0]).values), set.edit(set.curve(curves[1]).values), rotation);
    });
    return true;
}

} // namespace awb
