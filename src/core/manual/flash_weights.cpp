/*
 * Turns the host's table of flash weights into one weight per parent block, kept row by row in
 * `manual.flash_weights`, and hands out copies of it. set_flash_weights makes the table on first
 * use, and fit_to_grid either centres the host's weights unscaled or shrinks them to the flash's
 * share of the statistics window. `valid` then tells whether the outcome may be used; a table can
 * exist while it is false.
 */
#include "core/manual/flash_weights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>

#include "runtime/fixed_point.h"

namespace awb {
namespace {

struct Size {
    int32_t width;
    int32_t height;

    bool operator==(const Size&) const = default;
    int32_t area() const { return width * height; }
};

Size grid_size(const awb_inst_t& inst)
{
    const awb_pb_config_t grid = inst.window.grid();
    return {grid.num_x, grid.num_y};
}

/// The host's table. It is no larger than the grid.
struct Source {
    // Borrowed from the host and read row by row, without a bounds check. It has to stay alive
    // only while set_flash_weights runs.
    const uint16_t* weights;
    Size size;

    uint16_t at(int32_t x, int32_t y) const { return weights[y * size.width + x]; }
    bool has_weight() const
    {
        // A table of nothing but zeros marks no block as lit, so fit_to_grid reports it as unfit.
        return std::any_of(weights, weights + size.area(), [](uint16_t weight) { return weight != 0; });
    }
};

/// Fills a patch in the middle of an otherwise empty grid with `weight_at(x, y)`.
template <typename WeightAt>
void place_centred(FlashWeights& weights, Size grid, Size patch, WeightAt weight_at)
{
    // The patch must not exceed the grid, or the offsets turn negative. An odd remainder goes to
    // the right and bottom: a patch 9 wide in a grid 16 wide leaves 3 columns on the left and 4 on
    // the right.
    const int32_t left = (grid.width - patch.width) / 2;
    const int32_t top = (grid.height - patch.height) / 2;
    // Clears what an earlier table left outside the new patch.
    weights.table->fill(0);
    for (int32_t y = 0; y < patch.height; ++y) {
        for (int32_t x = 0; x < patch.width; ++x)
            (*weights.table)[(top + y) * grid.width + left + x] = weight_at(x, y);
    }
    weights.width = grid.width;
    weights.height = grid.height;
}

void copy_centred(FlashWeights& weights, Size grid, const Source& source)
{
    place_centred(weights, grid, source.size, [&](int32_t x, int32_t y) { return source.at(x, y); });
}

/// The source cells that fall on one cell when a length is shrunk.
struct Run {
    int32_t first;
    int32_t count;
};

Run shrunk_run(int32_t cell, int32_t source_length, int32_t shrunk_length)
{
    // Shrinking 16 cells to 8 gives scale 2, so cell 3 takes source cells 6 and 7. The count is
    // rounded up, so at a scale of 2.5 each run has 3 cells and neighbouring runs can share one.
    const float scale = static_cast<float>(source_length) / static_cast<float>(shrunk_length);
    return {saturate_cast<int32_t>(static_cast<float>(cell) * scale), saturate_cast<int32_t>(std::ceil(scale))};
}

uint16_t mean_weight(const Source& source, Run columns, Run rows)
{
    int32_t sum = 0;
    for (int32_t y = rows.first; y < rows.first + rows.count; ++y) {
        for (int32_t x = columns.first; x < columns.first + columns.count; ++x)
            sum += source.at(x, y);
    }
    // The mean of 16-bit weights fits 16 bits again, so the cast loses nothing.
    return static_cast<uint16_t>(div_trunc(sum, rows.count * columns.count));
}

/// The table covers the flash's part of the picture, which is smaller than that of the statistics.
bool remap_by_roi(awb_inst_t& inst, const Source& source, Size flash_roi, Size awb_roi)
{
    FlashWeights& weights = inst.manual.flash_weights;
    const Size grid = source.size;
    // A flash ROI 2000 wide in an AWB ROI 4000 wide covers 2000 * 64 / 4000 = 32 columns of a grid
    // 64 wide.
    const Size patch{div_trunc(flash_roi.width * grid.width, awb_roi.width),
                     div_trunc(flash_roi.height * grid.height, awb_roi.height)};
    // A tiny flash ROI can come to less than one cell. The host's weights are then stored
    // unscaled, but the false result keeps them out of use.
    if (patch.width == 0 || patch.height == 0) {
        copy_centred(weights, grid, source);
        AWB_LOG(inst.log,
                "[%d][MWB Flash Remap Table] Unexpected ROI relation ship: Flash ROI W/H %d/%d, AWB ROI W/H %d/%d ",
                inst.sensor_index, flash_roi.width, flash_roi.height, awb_roi.width, awb_roi.height);
        return false;
    }
    // The patch fits inside the grid only if the flash ROI is the smaller one in both directions.
    // The table is left untouched here.
    if (flash_roi.width >= awb_roi.width || flash_roi.height >= awb_roi.height) {
        AWB_LOG(inst.log,
                "[%d][MWB Flash Remap Table] Unexpected ROI relation ship: Flash ROI W/H %d/%d, AWB ROI W/H %d/%d. "
                "Disable flash weight map ",
                inst.sensor_index, flash_roi.width, flash_roi.height, awb_roi.width, awb_roi.height);
        return false;
    }
    place_centred(weights, grid, patch, [&](int32_t x, int32_t y) {
        return mean_weight(source, shrunk_run(x, grid.width, patch.width), shrunk_run(y, grid.height, patch.height));
    });
    return true;
}

/// Whether the result is fit for use.
bool fit_to_grid(awb_inst_t& inst, const awb_flash_mwb_info_t& flash)
{
    const Size grid = grid_size(inst);
    const Source source{flash.table, {flash.table_width, flash.table_height}};
    const Size flash_roi{flash.flash_roi_width, flash.flash_roi_height};
    const Size awb_roi{flash.awb_roi_width, flash.awb_roi_height};

    // With equal ROIs, a table 16 x 12 sits at offset 8, 6 in a grid of 32 x 24. One that is
    // smaller in a single direction is refused.
    const bool smaller = source.size.width < grid.width && source.size.height < grid.height;
    if (flash_roi == awb_roi && (source.size == grid || smaller)) {
        copy_centred(inst.manual.flash_weights, grid, source);
        return source.has_weight();
    }
    // Scaling needs ROIs that differ in both directions and a table with exactly the grid's size.
    if (flash_roi.width != awb_roi.width && flash_roi.height != awb_roi.height && source.size == grid)
        return remap_by_roi(inst, source, flash_roi, awb_roi) && source.has_weight();

    AWB_LOG_ALWAYS(inst.log, "[%d][AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA] roi w,h = %d,%d, table w,h = %d, %d\n",
                   inst.sensor_index, awb_roi.width, awb_roi.height, source.size.width, source.size.height);
    return false;
}

} // namespace

void set_flash_weights(awb_inst_t& inst, const awb_flash_mwb_info_t& flash)
{
    FlashWeights& weights = inst.manual.flash_weights;
    // Made once and reused by later calls. The non-throwing form yields null when memory runs out,
    // which the test below turns into an invalid table.
    if (!weights.table)
        weights.table.reset(new (std::nothrow) FlashWeights::Table());
    weights.shift = flash.weight_shift;
    if (!weights.table || !flash.table) {
        weights.valid = false;
        AWB_LOG_ALWAYS(inst.log, "[%d][AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA] flash_weight_table(0x%x)  incorrect\n",
                       inst.sensor_index, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(weights.table.get())));
        return;
    }
    weights.valid = fit_to_grid(inst, flash);
}

awb_result_t get_flash_weight_tbl(const awb_inst_t& inst, const awb_flash_weight_req_t& request)
{
    const Size grid = grid_size(inst);
    const FlashWeights& weights = inst.manual.flash_weights;
    if (Size{request.width, request.height} != grid || !weights.table || !request.table) {
        constexpr int kSize = sizeof request;
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL] output size incorrect. %d, %d\n", inst.sensor_index,
                kSize, kSize);
        return E_LIBAWB_INVALID_PARAM;
    }
    // The request's size equals the grid's at this point, so the destination must have room for
    // width * height weights. `valid` has no say in the copy.
    std::copy_n(weights.table->begin(), grid.area(), request.table);
    return AWB_OK;
}

} // namespace awb
