#include "gen1/input/weight_tables.h"

#include <algorithm>

#include "runtime/fixed_point.h"
#include "runtime/geometry.h"

namespace awb {
namespace {

constexpr const char* kPresetName = "get_preset_weight_tbl";
constexpr const char* kRoiName = "get_roi_weight_tbl";

bool fits(awb_pb_config_t size, uint32_t width, uint32_t height)
{
    return width == static_cast<uint32_t>(size.num_x) && height == static_cast<uint32_t>(size.num_y);
}

/// False when the table is for another grid and full weights have taken its place.
bool load_presets(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param& tuning)
{
    const bool usable = fits(grid.size, tuning.preset_width, tuning.preset_height);
    if (!usable)
        AWB_LOG_ALWAYS(grid.log, "[%d][%s] PresetTble WH(%d, %d) Stat(%d, %d)\n", grid.sensor_index, kPresetName,
                       tuning.preset_width, tuning.preset_height, grid.size.num_x, grid.size.num_y);
    for_each_parent_block(grid.size, [&](int32_t x, int32_t y) {
        tables.blocks[y][x].preset = usable ? tuning.preset_weights[y * grid.size.num_x + x] : kFullBlockWeight;
    });
    return usable;
}

bool is_valid(const awb_weight_roi_t& roi, awb_pb_config_t size)
{
    return roi.x0 <= roi.x1 && roi.x1 < size.num_x && roi.y0 <= roi.y1 && roi.y1 < size.num_y;
}

struct RoiSums {
    int32_t inclusive = 0;
    int32_t exclusive = 0;
};

/// Adds up the weights of the valid rectangles and reports the others.
RoiSums check_regions(const WeightGrid& grid, const awb_weightcontrol_Param& tuning)
{
    RoiSums sums;
    for (int32_t k = 0; k < AWB_WEIGHT_ROI_NUM; ++k) {
        if (const awb_weight_roi_t& roi = tuning.inclusive[k]; is_valid(roi, grid.size))
            sums.inclusive += static_cast<int32_t>(roi.weight);
        else
            AWB_LOG_ALWAYS(grid.log, "[%d][%s] Inclusive(%d) X(%d, %d) Y(%d, %d)\n", grid.sensor_index, kRoiName, k,
                           roi.x0, roi.x1, roi.y0, roi.y1);
        if (const awb_weight_roi_t& roi = tuning.exclusive[k]; is_valid(roi, grid.size))
            sums.exclusive += static_cast<int32_t>(roi.weight);
        else
            AWB_LOG_ALWAYS(grid.log, "[%d][%s] Error - Exclusive(%d) X(%d, %d) Y(%d, %d)\n", grid.sensor_index,
                           kRoiName, k, roi.x0, roi.x1, roi.y0, roi.y1);
    }
    return sums;
}

void fill_roi(WeightTables& tables, awb_pb_config_t size, uint16_t weight)
{
    for_each_parent_block(size, [&](int32_t x, int32_t y) { tables.blocks[y][x].roi = weight; });
}

/// Replaces the ROI weight of each block in a valid rectangle by `combine` of it and the rectangle's weight.
void paint_regions(WeightTables& tables, awb_pb_config_t size, const awb_weight_roi_t (&regions)[AWB_WEIGHT_ROI_NUM],
                   int32_t (*combine)(int32_t block, int32_t region))
{
    for (const awb_weight_roi_t& roi : regions) {
        const int32_t weight = awb_clamp(static_cast<int32_t>(roi.weight), 0, kFullBlockWeight);
        if (weight == 0 || !is_valid(roi, size))
            continue;
        for_each_block({roi.x0, roi.x1 + 1, roi.y0, roi.y1 + 1}, [&](int32_t x, int32_t y) {
            uint16_t& block = tables.blocks[y][x].roi;
            block = static_cast<uint16_t>(combine(block, weight));
        });
    }
}

/// False when no rectangle has a weight, which leaves the table as it was.
bool load_regions(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param& tuning)
{
    const RoiSums sums = check_regions(grid, tuning);
    if (sums.inclusive > 0) {
        fill_roi(tables, grid.size, 0);
        paint_regions(tables, grid.size, tuning.inclusive,
                      [](int32_t block, int32_t region) { return std::max(block, region); });
    }
    if (sums.exclusive > 0) {
        if (sums.inclusive == 0)
            fill_roi(tables, grid.size, kFullBlockWeight);
        paint_regions(tables, grid.size, tuning.exclusive,
                      [](int32_t block, int32_t region) { return std::min(block, kFullBlockWeight - region); });
    }
    return sums.inclusive > 0 || sums.exclusive > 0;
}

bool regions_apply(const WeightGrid& grid, const awb_weightcontrol_Param& tuning)
{
    if (tuning.roi_enable != 1)
        return false;
    if (fits(grid.size, tuning.roi_width, tuning.roi_height))
        return true;
    AWB_LOG_ALWAYS(grid.log, "[%d][%s] Error - PB size mismatch ROIWH(%d, %d) PBWH(%d, %d)\n", grid.sensor_index,
                   kRoiName, tuning.roi_width, tuning.roi_height, grid.size.num_x, grid.size.num_y);
    return false;
}

} // namespace

void get_radial_dist_tbl(WeightTables& tables, awb_pb_config_t size)
{
    constexpr int32_t kPitch = 1024;
    const awb_xy_t centre{kPitch / 2 * (size.num_x - 1), kPitch / 2 * (size.num_y - 1)};
    const auto from_centre = [centre](awb_xy_t point) { return static_cast<int32_t>(awb_dist_approx(point, centre)); };
    const int32_t corner = from_centre({0, 0});
    for_each_parent_block(size, [&](int32_t x, int32_t y) {
        const int32_t radius = awb_div_round(kCornerRadius * from_centre({kPitch * x, kPitch * y}), corner);
        tables.blocks[y][x].radius = static_cast<uint16_t>(std::min(radius, kCornerRadius));
    });
}

awb_result_t get_preset_weight_tbl(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param* tuning)
{
    if (!tuning)
        return E_LIBAWB_UNSUPPORT;
    tables.preset_changed = tuning->preset_enable != 0;
    const bool reset = tables.preset_changed && !load_presets(tables, grid, *tuning);
    AWB_LOG(grid.log, "[%d][%s][PBW-PRE] W.Param Chg(%d) En(%d) PresetWH(%d, %d) PBWH(%d, %d) Reset(%d)\n",
            grid.sensor_index, kPresetName, tables.preset_changed, tuning->preset_enable, tuning->preset_width,
            tuning->preset_height, grid.size.num_x, grid.size.num_y, reset);
    return AWB_OK;
}

awb_result_t get_roi_weight_tbl(WeightTables& tables, const WeightGrid& grid, const awb_weightcontrol_Param* tuning)
{
    if (!tuning)
        return E_LIBAWB_UNSUPPORT;
    const bool reset = !regions_apply(grid, *tuning);
    if (reset)
        fill_roi(tables, {AWB_MAX_PB_NUM_X, AWB_MAX_PB_NUM_Y, 0, 0}, kFullBlockWeight);
    tables.roi_changed = reset || load_regions(tables, grid, *tuning);
    AWB_LOG(grid.log, "[%d][%s][PBW-ROI] W.Param Chg(%d) ROIWH(%d, %d) PBWH(%d, %d) Reset(%d)\n", grid.sensor_index,
            kRoiName, tables.roi_changed, tuning->roi_width, tuning->roi_height, grid.size.num_x, grid.size.num_y,
            reset);
    return AWB_OK;
}

} // namespace awb
