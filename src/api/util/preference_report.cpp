/*
 * Turns the state of the preference step into a report of plain numbers for tools. Gains and
 * points are copied, weights become whole numbers in 1/10000, and the key grids of two lookup
 * tables are listed point by point. The tables come from the pool that the state refers to, so
 * without a pool the report holds just the copied results.
 */
#include "api/util/preference_report.h"

#include <algorithm>

#include "api/util/util_if.h"
#include "runtime/fixed_point.h"
#include "runtime/groundkit/console_log.h"

namespace awb {
namespace {

/// Tools expect a negative key to come out one too high, as it does here.
int32_t whole_key(float key)
{
    // A key of 5 becomes 5.5 and then 5, while -5 becomes -4.5 and then -4.
    return saturate_cast<int32_t>(key + 0.5f);
}

int32_t per_10000(float weight)
{
    // A weight of 0.25 is reported as 2500.
    return round_cast<int32_t>(weight * 10000);
}

SubPointReport report_of(const PrefSubPoint& sub)
{
    return {.point = sub.point,
            .gain = sub.opinion.gain(),
            .distance = round_cast<int32_t>(sub.distance),
            .confidence = per_10000(sub.opinion.confidence),
            .distance_weight = per_10000(sub.distance_weight),
            .smoothed_weight = per_10000(sub.smoothed_weight),
            .final_weight = per_10000(sub.final_weight)};
}

awb2_lut_entry_t entry_of(const awb2_lut_pool_t& pool, size_t lut)
{
    // An index past the end yields an empty entry instead of a read outside the array, and the
    // type check in `get_prefpx_main_lut_info` then decides what happens to it.
    return lut < pool.main_entries.size() ? pool.main_entries[lut] : awb2_lut_entry_t{};
}

} // namespace

// Lists the grid of a 3D table: the outer keys give the rows, and each row has an inner table with
// its own keys. For another table type it logs and leaves `out` as it was.
void get_prefpx_main_lut_info(const awb2_lut_pool_t& pool, const awb2_lut_entry_t& entry, LutMainPoints& out)
{
    if (entry.type != AWB2_LUT_3D) {
        share_log("** E %s: [%s][%s] PrefPx main_pts LUT type is invalid! Should be 3D LUT\n", kUtilTag, __func__,
                  __func__);
        return;
    }
    const LutTable outer = pool.main.table_3d(entry.record);
    // The counts are the table's true sizes, while the points stored stop at `kMaxRows` and
    // `kMaxPoints`. A reader has to apply the same limits before using a count as a bound.
    out.row_count = static_cast<int32_t>(outer.keys.size());
    for (size_t row = 0; row < std::min(outer.keys.size(), LutMainPoints::kMaxRows); ++row) {
        // The inner tables lie in consecutive records, so row 2 is found at `first_record` + 2.
        const LutTable inner = pool.main.table_2d(outer.first_record + row);
        out.point_counts[row] = static_cast<int32_t>(inner.keys.size());
        for (size_t point = 0; point < std::min(inner.keys.size(), LutMainPoints::kMaxPoints); ++point)
            out.points[row][point] = {whole_key(outer.keys[row]), whole_key(inner.keys[point])};
    }
}

PreferenceReport get_prefpx_dbg_info(const prefpx_state_t& state)
{
    const PrefPxResult& result = state.result;
    // These fields need no pool, so they are set first and are still returned when the pool is
    // missing.
    PreferenceReport report{.input_point = result.input_point,
                            .preference = result.preference,
                            .eqv_gain = result.eqv_gain,
                            .eqv_point = result.eqv_point,
                            .sub_gain = result.sub_gain};
    const awb2_lut_pool_t* pool = state.init.pool;
    if (!pool) {
        share_log("** E %s: [%s][%s] PrefPx LUT pool is NULL\n", kUtilTag, __func__, __func__);
        return report;
    }

    get_prefpx_main_lut_info(*pool, entry_of(*pool, state.param.default_r_lut), report.default_points);
    get_prefpx_main_lut_info(*pool, entry_of(*pool, state.param.assisted.r_lut), report.assisted_points);
    report.default_weight = per_10000(result.default_point.weight);
    report.assisted_weight = per_10000(result.assisted_point.weight);
    report.sub_weight = per_10000(result.sub_weight);
    // The report needs at least as many sub-point places as the result has, since the copy checks
    // no bound.
    std::transform(result.sub_points.begin(), result.sub_points.end(), report.sub_points.begin(), report_of);
    return report;
}

} // namespace awb
