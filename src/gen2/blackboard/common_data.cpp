/*
 * Sets up and resets the data shared during an estimate, and derives the calibration ratios, the
 * position weights and LUT values from properties. `awb2_prop_init` includes a reset, but also
 * frees the object-map slots and declares the maps; a reset alone leaves slots in use. The weight
 * map's values are written only when a control applies, so `filled` tells whether they count.
 */
#include "gen2/blackboard/common_data.h"

namespace awb {
namespace {

constexpr float kFullPositionWeight = 128;

RgbF ratio(const awb_gain_t& a, const awb_gain_t& b)
{
    // A channel without a pregain stays as it is.
    const auto channel = [](uint32_t n, uint32_t d) {
        return n && d ? static_cast<float>(n) / static_cast<float>(d) : 1;
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

bool applies_to(const awb_weightcontrol_Param* control, GridSize grid)
{
    return control && control->preset_enable && control->preset_width == grid.columns() &&
           control->preset_height == grid.rows();
}

} // namespace

void awb2_prop_init(awb2_common_data_t& common)
{
    awb2_prop_reset(common);
    common.props.custom_valid = {};
    for (awb2_od_slot_t& slot : common.object_maps)
        slot.in_use = false;

    for (awb2_prop_map_t& map : common.maps)
        map.filled = true;
    // Not filled yet: `load_weight_map` decides this flag for the weight map on each call.
    common.maps[AWB2_MAP_WEIGHT].filled = false;
    common.maps[AWB2_MAP_SKIN].filled = false;
    common.maps[AWB2_MAP_XR].kind = MapKind::kChromaticity;
    common.maps[AWB2_MAP_YR].kind = MapKind::kChromaticity;
    common.maps[AWB2_MAP_SA_CLASS].kind = MapKind::kLabel;
    common.maps[AWB2_MAP_SA_CONF].kind = MapKind::kShare;
    common.maps[AWB2_MAP_SKIN].kind = MapKind::kShare;
}

void awb2_prop_reset(awb2_common_data_t& common)
{
    invalidate_estimate_props(common.props);
    for (awb2_od_slot_t& slot : common.object_maps)
        slot.filled = false;
}

CalibrationRatios calibration_ratios(const CalibrationPregains& pregains)
{
    constexpr RgbF kSame = CalibrationRatios::kSame;
    const auto& [high, middle, low] = pregains;
    // With a high pregain of 600 and a middle one of 500, the middle factor to high is 1.2 and the
    // one back about 0.83.
    return {{kSame, ratio(high, middle), ratio(high, low)}, {kSame, ratio(middle, high), ratio(low, high)}};
}

WeightMapState load_weight_map(awb2_common_data_t& common, GridSize grid, const awb_weightcontrol_Param* control)
{
    awb2_prop_map_t& map = common.maps[AWB2_MAP_WEIGHT];
    map.filled = applies_to(control, grid);
    auto sum = static_cast<float>(grid.count());
    if (map.filled) {
        sum = 0;
        for (const GridCell cell : grid) {
            // A preset weight of 64 becomes 0.5. The presets are packed to the grid's width, while
            // the map's rows have the stride of the largest grid, hence the two indices.
            map.value[cell.index] = control->preset_weights[cell.packed] / kFullPositionWeight;
            sum += map.value[cell.index];
        }
    }
    // Presets that are all zero give an inverse of 0 instead of a division by zero.
    return {true, grid, sum, sum > 0 ? 1 / sum : 0};
}

float awb2_ig_lut_by_props(const awb2_lut_pool_t& pool, const awb2_prop_store_t& props, uint16_t lut, awb2_prop_id_t x,
                           awb2_prop_id_t y)
{
    if (!awb2_prop_is_valid(props, x) || !awb2_prop_is_valid(props, y))
        return awb2_lut_get_default(pool, lut);
    return awb2_lut_eval(pool, lut, awb2_prop_get_value(props, x), awb2_prop_get_value(props, y));
}

} // namespace awb
