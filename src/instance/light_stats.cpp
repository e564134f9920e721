/*
 * Prepares the per-light statistics for their readers: tuned percentages become block counts for
 * the current grid, and the array of one struct per light becomes a record of one array per
 * quantity.
 */
#include "instance/light_stats.h"

#include "runtime/detection.h"

namespace awb {

BlockThresholds block_thresholds(const awb_noisereduce_Param& tuning, int32_t grid_blocks, int32_t light_value)
{
    BlockThresholds thresholds;
    // Two steps: the curve gives a percentage at this light value, which is then taken of the
    // grid. At 5 percent, a grid of 400 blocks needs 20.
    thresholds.reliable = percent_of(grid_blocks, lv_curve_at(tuning.reliable_percent, light_value));
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        thresholds.light[light] = percent_of(grid_blocks, lv_curve_at(tuning.light_percent[light], light_value));
    return thresholds;
}

awb_light_stat_t light_stat_record(const PerLight<LightStat>& lights)
{
    // The index in each row is the light code, as in the input. A field added to LightStat reaches
    // the record only through a line of its own in this loop.
    awb_light_stat_t record{};
    for (int32_t code = 0; code < AWB_LIGHT_NUM; ++code) {
        const LightStat& light = lights[code];
        record.sum_r[code] = light.sum.r;
        record.sum_g[code] = light.sum.g;
        record.sum_b[code] = light.sum.b;
        record.block_count[code] = light.block_count;
        record.pb_count[code] = light.pb_count;
        record.weighted_count[code] = light.weighted_count;
        record.limited_r[code] = light.limited_sum.r;
        record.limited_g[code] = light.limited_sum.g;
        record.limited_b[code] = light.limited_sum.b;
        record.xr[code] = light.xy.x;
        record.yr[code] = light.xy.y;
        record.limited_xr[code] = light.limited_xy.x;
        record.limited_yr[code] = light.limited_xy.y;
    }
    return record;
}

} // namespace awb
