// From the network's 16 x 12 cells to one colour, point and light per parent block.
#include <algorithm>

#include "assists/map/handle.h"
#include "runtime/detection.h"

namespace awb {
namespace {

// Clamping to the last row and column lets callers ask for a cell past the far edge and get the
// edge cell. Only the upper end is limited, so neither index may be negative. Negative components
// are raised to zero on the way out, and the map itself stays as posted.
awb_ma_block_t cell_at(const PostedMap& map, int32_t column, int32_t row)
{
    const awb_ma_block_t& cell =
        map.cells[std::min<int32_t>(row, AWB_MA_MAP_HEIGHT - 1)][std::min<int32_t>(column, AWB_MA_MAP_WIDTH - 1)];
    return {std::max(cell.r, 0), std::max(cell.g, 0), std::max(cell.b, 0), std::max(cell.variance, 0)};
}

/// Block `column`, `row` where every 2 x 2 cells become 3 x 3 blocks: a middle block lies on two cells or on four.
awb_ma_block_t widened_block(const PostedMap& map, int32_t column, int32_t row)
{
    // For block 4 of an axis, first_cell gives 4 / 3 * 2 = 2 and last_cell gives 3, so it lies on
    // both. For block 5 each gives 3, so it lies on that one alone.
    const auto first_cell = [](int32_t block) { return block / 3 * 2 + (block % 3 == 2); };
    const auto last_cell = [](int32_t block) { return block / 3 * 2 + (block % 3 != 0); };
    awb_ma_block_t sum{};
    // Each axis is sampled at both ends even where they are the same cell, so there are four
    // samples for every block and the divisor stays 4. A corner block adds one cell four times, an
    // edge block adds two cells twice each.
    for (const int32_t y : {first_cell(row), last_cell(row)}) {
        for (const int32_t x : {first_cell(column), last_cell(column)})
            sum += cell_at(map, x, y);
    }
    return {sum.r / 4, sum.g / 4, sum.b / 4, sum.variance / 4};
}

void resize(moonast_handle_t& handle)
{
    // Only the full grid takes two blocks per cell, where columns 6 and 7 both read cell 3. Other
    // sizes go through widened_block, three blocks to two cells.
    const bool doubled = handle.columns == AWB_MA_GRID_WIDTH && handle.rows == AWB_MA_GRID_HEIGHT;
    const int32_t group = doubled ? 2 : 3;
    // The loops stop at the last whole group. With groups of 3, 17 rows are filled up to row 14.
    for (int32_t row = 0; row < handle.rows / group * group; ++row) {
        for (int32_t column = 0; column < handle.columns / group * group; ++column) {
            handle.blocks[block_index(column, row)] =
                doubled ? cell_at(handle.map, column / 2, row / 2) : widened_block(handle.map, column, row);
        }
    }
}

awb_ma_block_t sum_of_blocks(const moonast_handle_t& handle)
{
    awb_ma_block_t sum{};
    handle.for_each_block([&](int32_t i) { sum += handle.blocks[i]; });
    return sum;
}

awb_ma_block_t mean_of(const awb_ma_block_t& sum, int32_t count)
{
    return {awb_div_round(sum.r, count), awb_div_round(sum.g, count), awb_div_round(sum.b, count),
            awb_div_round(sum.variance, count)};
}

// Moves the colour of each block towards the mean by a percentage: at 25, a red of 200 with a mean
// of 100 becomes 175. At 0 the blocks keep their colours, at 100 they all take the mean. The
// variance is left alone.
void blend_to_mean(moonast_handle_t& handle)
{
    // The mean has to be complete before the first block is written, or later blocks would be
    // drawn to a different colour than earlier ones.
    const awb_ma_block_t mean = mean_of(sum_of_blocks(handle), handle.block_count());
    const int32_t percent = handle.tuning().blend_to_mean;
    handle.for_each_block([&](int32_t i) {
        awb_ma_block_t& block = handle.blocks[i];
        block.r = awb_interp_linear(percent, 0, 100, block.r, mean.r);
        block.g = awb_interp_linear(percent, 0, 100, block.g, mean.g);
        block.b = awb_interp_linear(percent, 0, 100, block.b, mean.b);
    });
}

/// Returns the blocks' mean distance from the colour of the whole map.
int32_t locate_blocks(moonast_handle_t& handle)
{
    ScalarMean distance;
    handle.for_each_block([&](int32_t i) {
        const awb_ma_block_t& block = handle.blocks[i];
        const awb_xy_t point = awb_rgb_to_xy_norm({block.r, block.g, block.b}, handle.calib.rotation);
        handle.block_points[i] = point;
        handle.block_lights[i] = awb_xy_light_area(point, handle.calib.areas.light);
        // The reference is the point of the target, not that of the smoothed result, so the target
        // must have its point before this runs.
        distance.add(city_distance(point, handle.map.nn_info_target.point));
    });
    return distance.value();
}

void log_sums(const moonast_handle_t& handle, const char* name, const awb_ma_block_t& sum, const awb_ma_block_t& mean)
{
    const Logger& log = handle.log();
    if (sum.r != 0 && sum.b != 0) {
        // The product is formed in 64 bits because a sum over the whole grid times the gain unit
        // could outgrow 32. A green sum twice the red one logs a red gain of two units.
        const int64_t green = int64_t{sum.g} * AWB_GAIN_UNIT;
        AWB_LOG(log, "[%d][%s] rgain = %d, bgain = %d \n", handle.sensor_index, name,
                static_cast<int>(div_trunc(green, sum.r)), static_cast<int>(div_trunc(green, sum.b)));
        return;
    }
    AWB_LOG(log, "[%d][%s] sum = (%d, %d, %d, %d)\n", handle.sensor_index, name, sum.r, sum.g, sum.b, sum.variance);
    AWB_LOG(log, "[%d][%s] mean = (%d, %d, %d, %d)\n", handle.sensor_index, name, mean.r, mean.g, mean.b,
            mean.variance);
    AWB_LOG(log, "[%d][%s] rgain = -1, bgain = -1 \n", handle.sensor_index, name);
}

} // namespace

// Turns three measurements into scores from 0 to 100. The green score climbs across its
// thresholds, while those for variance and distance fall, so a bright, even map close to its
// reference colour rates highest. The measurements are kept beside the scores because the tally
// averages both.
MapSummary rate_map(const awb_ma_tuning_t& tuning, int32_t green, int32_t variance, int32_t distance)
{
    return {.c1_gluma = ramp_at(green, tuning.illu_thr, {0, 100}),
            .c2_var = ramp_at(variance, tuning.var_thr, {100, 0}),
            .c3_dist = ramp_at(distance, tuning.dist, {100, 0}),
            .mean_green = green,
            .mean_variance = variance,
            .mean_distance = distance};
}

void ma_get_resized_mapinfo(moonast_handle_t& handle)
{
    // The order matters: blend_to_mean works on the blocks that resize fills, and locate_blocks
    // must see the blended colours, since the points and lights it stores belong to them.
    resize(handle);
    blend_to_mean(handle);
    const int32_t distance = locate_blocks(handle);

    // Summed afresh, because blending has changed the blocks since blend_to_mean took its own sum.
    const awb_ma_block_t sum = sum_of_blocks(handle);
    const awb_ma_block_t mean = mean_of(sum, handle.block_count());
    const MapSummary rating = rate_map(handle.tuning(), mean.g, mean.variance, distance);
    handle.summary = rating;
    // Three percentages multiply to at most 1,000,000, so dividing by 10000 gives a percentage
    // again: 80, 50 and 100 make 400000, which becomes 40. A single score of zero brings the
    // confidence to zero. ma_cal_smooth reads this value next.
    handle.map.nn_info_target.confidence = awb_div_round(rating.c1_gluma * rating.c2_var * rating.c3_dist, 10000);
    // The sum has the same colour ratios as the mean but without the rounding of the division.
    handle.debug.mean_point = awb_rgb_to_xy_norm({sum.r, sum.g, sum.b}, handle.calib.rotation);
    log_sums(handle, __func__, sum, mean);
}

} // namespace awb
