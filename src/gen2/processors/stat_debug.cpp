#include "gen2/processors/stat_debug.h"

#include <algorithm>

#include "gen2/processors/stat_processor.h"
#include "lut/key_search.h"
#include "runtime/fixed_point.h"
#include "runtime/log.h"

namespace awb {
namespace {

struct Edges {
    int16_t lower = 0;
    int16_t upper = 0;
};

Edges awb2_statpx_curve_edges(const LutCurve& curve)
{
    if (curve.keys.empty())
        return {};
    return {saturate_cast<int16_t>(curve.values.front() == 0 ? curve.keys.front() : 0),
            saturate_cast<int16_t>(curve.values.back() == 0 ? curve.keys.back() : 0)};
}

PerSlice<size_t> slices_at(const LutTable& table, float light_value)
{
    const KeyBracket bracket = bracket_keys(table.keys, light_value);
    return {bracket.lower, bracket.upper};
}

void copy_keys(std::span<const float> keys, std::span<int16_t> row)
{
    for (size_t i = 0; i < std::min(keys.size(), row.size()); ++i)
        row[i] = saturate_cast<int16_t>(keys[i]);
}

/// The span of Xr that either of the second area's curves around `light_value` admits.
Edges xr_limits(const awb2_lut_set_t& luts, const LutTable& second_area, float light_value)
{
    if (second_area.keys.empty())
        return {};
    const auto [lower, upper] = slices_at(second_area, light_value);
    const Edges a = awb2_statpx_curve_edges(luts.curve(second_area.first_record + lower));
    const Edges b = awb2_statpx_curve_edges(luts.curve(second_area.first_record + upper));
    return {std::min(a.lower, b.lower), std::max(a.upper, b.upper)};
}

void describe_second_area(const awb2_lut_set_t& luts, const LutTable& table, float light_value, LightAreaKeys& keys)
{
    const PerSlice<size_t> slices = slices_at(table, light_value);
    for (size_t side = 0; side < slices.size(); ++side) {
        const LutCurve curve = luts.curve(table.first_record + slices[side]);
        keys.second_light_values[side] = saturate_cast<int16_t>(table.keys[slices[side]]);
        keys.second_key_counts[side] = static_cast<uint16_t>(curve.keys.size());
        copy_keys(curve.keys, keys.second_xr[side]);
    }
}

void describe_slice(const awb2_lut_set_t& luts, const LutTable& slice, size_t side, StatPxDebugArea& debug)
{
    debug.outline.key_counts[side] = static_cast<int16_t>(slice.keys.size());
    debug.keys.key_counts[side] = static_cast<uint16_t>(slice.keys.size());
    copy_keys(slice.keys, debug.outline.xr[side]);
    copy_keys(slice.keys, debug.keys.xr[side]);
    for (size_t i = 0; i < std::min(slice.keys.size(), kMaxOutlineKeys); ++i) {
        const LutCurve curve = luts.curve(slice.first_record + i);
        const Edges edges = awb2_statpx_curve_edges(curve);
        debug.outline.lower_yr[side][i] = edges.lower;
        debug.outline.upper_yr[side][i] = edges.upper;
        if (awb_get_is_sim()) {
            debug.keys.point_counts[side][i] = static_cast<uint16_t>(curve.keys.size());
            copy_keys(curve.keys, debug.keys.yr[side][i]);
        }
    }
}

void apply_limits(Edges limits, size_t key_count, OutlineRow& xr)
{
    if (key_count >= 1 && key_count <= xr.size())
        xr[key_count - 1] = limits.upper;
    if (key_count >= 1)
        xr.front() = limits.lower;
}

} // namespace

void describe_light_area(const awb_statpx_Param& param, const awb2_lut_set_t& luts, int32_t light_value,
                         StatPxDebugArea& debug)
{
    debug.outline = {};
    debug.keys = {};
    const LutTable area = luts.lut_3d(param.area_lut);
    if (area.keys.empty())
        return;

    const LutTable second_area = param.second_area_enable ? luts.lut_2d(param.second_area_lut) : LutTable{};
    const PerSlice<size_t> slices = slices_at(area, static_cast<float>(light_value));
    for (size_t side = 0; side < slices.size(); ++side) {
        const float slice_light_value = area.keys[slices[side]];
        const LutTable slice = luts.table_2d(area.first_record + slices[side]);
        debug.outline.light_values[side] = saturate_cast<int16_t>(slice_light_value);
        describe_slice(luts, slice, side, debug);
        if (param.second_area_enable)
            apply_limits(xr_limits(luts, second_area, slice_light_value), slice.keys.size(), debug.outline.xr[side]);
    }
    if (awb_get_is_sim() && !second_area.keys.empty())
        describe_second_area(luts, second_area, static_cast<float>(light_value), debug.keys);
}

void awb2_statpx_backup_dbg_info(const awb2_statpx_state_t& state, awb2_dbg_info_desc_t& fields)
{
    const StatPxOutput& out = state.output;
    const auto whole = [](float percent) { return saturate_cast<int32_t>(percent + 0.5); };
    const auto mean = [&](StatFactor factor) { return whole(out.mean_factor[factor]); };
    fields.put(kDbgStatSummary,
               words16(out.gain.r, out.gain.b, out.point.x, out.point.y, whole(out.available_ratio), state.counted,
                       state.rejected, mean(kPositionFactor), mean(kBrightnessFactor), mean(kAreaFactor),
                       mean(kObjectFactor), mean(kExclusionFactor), whole(out.mean_weight)));

    const LightAreaOutline& outline = state.debug.outline;
    DbgField field = kDbgLightArea;
    for (size_t side = 0; side < outline.key_counts.size(); ++side) {
        const size_t count = std::min<size_t>(outline.key_counts[side], kMaxOutlineKeys);
        for (const OutlineRow* row : {&outline.xr[side], &outline.upper_yr[side], &outline.lower_yr[side]}) {
            fields.clear(field);
            fields.append_bytes(field, std::as_bytes(std::span(*row).first(count)));
            field = nth_field(field, 1);
        }
    }
}

} // namespace awb
