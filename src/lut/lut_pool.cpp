/*
 * Evaluates LUTs by id through a table of bound entries, one table for each of the two sets.
 * Binding turns each LUT description into an entry with its record, default value and evaluator;
 * an evaluation picks the entry and calls that evaluator with the set. The evaluators nest: a 3D
 * table blends two 2D tables, each of which blends two curves, and keys and values are read from
 * the set at that moment. Entries are copies, so after LUTs or default values have changed, the
 * pool must be bound again.
 */
#include "lut/lut_pool.h"

#include "lut/key_search.h"

namespace awb {
namespace {

using Entries = std::array<awb2_lut_entry_t, AWB2_LUT_MAX_LUTS>;

/// What a table's axis does beyond its first and last key. Curves always clamp.
enum class Ends { kClamp, kExtend };

// On a key the difference is 0, so both modes agree there. With a last key of 10 and a value of 2,
// `x` = 13 gives 2 when clamping and 5 when extending; below the first key the difference is
// negative.
float beyond_key(Ends ends, float value, float x, float key)
{
    return ends == Ends::kClamp ? value : value + (x - key);
}

// Needs a bracket of two different keys, else it divides by zero; callers deal with single
// brackets first. Keys 10 and 20 with `x` = 12.5 give 0.25.
float upper_weight(std::span<const float> keys, KeyBracket bracket, float x)
{
    return (x - keys[bracket.lower]) / (keys[bracket.upper] - keys[bracket.lower]);
}

// Leaves `k2` and `k3` alone; the table levels fill these in afterwards.
void note_point(LutCorner& corner, const LutCurve& curve, size_t index, float weight)
{
    corner.k1 = curve.keys[index];
    corner.value = curve.values[index];
    corner.weight = weight;
}

// `corners` is null or has room for two.
float eval_curve(const LutCurve& curve, LutCorner* corners, float x)
{
    if (curve.keys.empty())
        return 0;
    const KeyBracket bracket = bracket_keys(curve.keys, x);
    if (bracket.is_single()) {
        if (corners)
            note_point(corners[0], curve, bracket.lower, 1);
        return curve.values[bracket.lower];
    }
    const float weight = upper_weight(curve.keys, bracket, x);
    if (corners) {
        note_point(corners[0], curve, bracket.lower, 1 - weight);
        note_point(corners[1], curve, bracket.upper, weight);
    }
    return weight * curve.values[bracket.upper] + (1 - weight) * curve.values[bracket.lower];
}

/// Where a table's axis shows in the interpolation record.
struct TableAxis {
    float LutCorner::*key;
    // How many corners one inner record may fill: 2 for a curve, 4 for a 2D table. The upper
    // record's corners start at this offset.
    size_t corners_per_record;
};

/// Blends the records of `table` that bracket `x`; `eval_record(index, corners)` evaluates one of them.
template <typename EvalRecord>
float eval_table(const LutTable& table, TableAxis axis, Ends ends, LutCorner* corners, float x, EvalRecord eval_record)
{
    if (table.keys.empty())
        return 0;
    const auto eval_side = [&](size_t index, size_t first_corner, float weight) {
        LutCorner* const side = corners ? corners + first_corner : nullptr;
        // Must run before the loop below, as it sets the corner weights that the loop then scales.
        // An inner weight of 0.6 under an outer one of 0.25 ends as 0.15.
        const float value = eval_record(table.first_record + index, side);
        // Also passes over corners that the inner record left unfilled. In a cleared record their
        // weight is 0 and stays 0.
        for (size_t i = 0; side && i < axis.corners_per_record; ++i) {
            side[i].*axis.key = table.keys[index];
            side[i].weight *= weight;
        }
        return value;
    };

    const KeyBracket bracket = bracket_keys(table.keys, x);
    // The extension goes into the result only; the corners keep the values stored in the table.
    if (bracket.is_single())
        return beyond_key(ends, eval_side(bracket.lower, 0, 1), x, table.keys[bracket.lower]);
    const float weight = upper_weight(table.keys, bracket, x);
    return weight * eval_side(bracket.upper, axis.corners_per_record, weight) +
           (1 - weight) * eval_side(bracket.lower, 0, 1 - weight);
}

float eval_table_2d(const awb2_lut_set_t& set, size_t record, Ends x_ends, LutCorner* corners, float x, float y)
{
    return eval_table(set.table_2d(record), {&LutCorner::k2, 2}, x_ends, corners, x,
                      [&](size_t curve, LutCorner* side) { return eval_curve(set.curve(curve), side, y); });
}

LutCorner* corners_of(awb2_lut_interp_t* interp)
{
    return interp ? interp->corners.data() : nullptr;
}

// There are no 0D records, so the record number serves as the LUT id whose default value is read.
float eval_0d(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t*, float, float, float)
{
    return set.default_value(record);
}

float eval_1d(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float, float)
{
    return eval_curve(set.curve(record), corners_of(interp), x);
}

float eval_2d(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y, float)
{
    return eval_table_2d(set, record, Ends::kClamp, corners_of(interp), x, y);
}

// `x` runs along the 3D table, `y` along its 2D tables and `z` along their curves.
template <Ends kXEnds, Ends kYEnds>
float eval_3d(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y, float z)
{
    return eval_table(set.table_3d(record), {&LutCorner::k3, 4}, kXEnds, corners_of(interp), x,
                      [&](size_t table, LutCorner* side) { return eval_table_2d(set, table, kYEnds, side, y, z); });
}

void bind(const awb2_lut_set_t& set, Entries& entries)
{
    // Indexed by the stored type, so the order must follow the values of `awb2_lut_type`.
    constexpr std::array<LutEvaluator, 4> kByType = {eval_0d, eval_1d, eval_2d, eval_3d<Ends::kClamp, Ends::kClamp>};
    entries.fill({});
    for (size_t id = 0; id < set.luts.count; ++id) {
        const awb2_lut_desc_t& lut = set.luts.items[id];
        // A type beyond the list gets no evaluator, and its LUT evaluates to 0.
        const LutEvaluator evaluator = lut.type < kByType.size() ? kByType[lut.type] : nullptr;
        entries[id] = {lut.type, lut.record, set.default_value(id), evaluator};
    }
}

float eval_entry(const awb2_lut_set_t& set, const Entries& entries, uint32_t id, awb2_lut_interp_t* interp, float x,
                 float y, float z)
{
    if (id >= entries.size() || !entries[id].evaluator)
        return 0;
    return entries[id].evaluator(set, entries[id].record, interp, x, y, z);
}

} // namespace

void awb2_lut_clear(awb2_lut_pool_t& pool)
{
    pool.main.clear();
    pool.second.clear();
    // Keeps id 0 taken, so the first LUT appended to this set gets id 1.
    pool.second.luts.count = 1;
    pool.main_entries.fill({});
    pool.second_entries.fill({});
}

bool awb2_lut_init(awb2_lut_pool_t& pool, const awb_lutdescription_Param& description, const awb_lutdata_Param& data)
{
    awb2_lut_clear(pool);
    const bool unpacked = awb2_lut_unpack(pool.main, description, data);
    // Runs after a failed unpacking too: the main set is then empty, and so are its entries.
    awb2_lut_bind_eval(pool);
    return unpacked;
}

void awb2_lut_bind_eval(awb2_lut_pool_t& pool)
{
    bind(pool.main, pool.main_entries);
    bind(pool.second, pool.second_entries);
}

bool awb2_lut_set_eval(awb2_lut_pool_t& pool, uint32_t id, LutEvaluator evaluator)
{
    if (id >= pool.main.luts.count)
        return false;
    // The type is not compared. The evaluator receives this LUT's record number, so it must be one
    // for the LUT's own dimension.
    pool.main_entries[id].evaluator = evaluator;
    return true;
}

// With 2D tables that both end at key 100, `y` = 130 adds 30 to the blended value.
float awb2_lut_eval3d_mode_a(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y,
                             float z)
{
    return eval_3d<Ends::kClamp, Ends::kExtend>(set, record, interp, x, y, z);
}

float awb2_lut_eval3d_mode_b(const awb2_lut_set_t& set, uint16_t record, awb2_lut_interp_t* interp, float x, float y,
                             float z)
{
    return eval_3d<Ends::kExtend, Ends::kClamp>(set, record, interp, x, y, z);
}

float awb2_lut_eval(const awb2_lut_pool_t& pool, uint32_t id, float x, float y, float z)
{
    return eval_entry(pool.main, pool.main_entries, id, nullptr, x, y, z);
}

// Does not clear `interp`, and leaves it untouched when the id has no evaluator.
float awb2_lut_eval_info(const awb2_lut_pool_t& pool, uint32_t id, awb2_lut_interp_t& interp, float x, float y, float z)
{
    return eval_entry(pool.main, pool.main_entries, id, &interp, x, y, z);
}

float awb2_lut_eval_set2(const awb2_lut_pool_t& pool, uint32_t id, float x, float y, float z)
{
    return eval_entry(pool.second, pool.second_entries, id, nullptr, x, y, z);
}

// Gives the value as of the last binding, not what the set holds now.
float awb2_lut_get_default(const awb2_lut_pool_t& pool, uint32_t id)
{
    return id < pool.main_entries.size() ? pool.main_entries[id].default_value : 0.0f;
}

} // namespace awb
