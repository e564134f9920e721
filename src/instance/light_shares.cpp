/*
 * Turns one row of per-light numbers into percentages, thins out its weak entries and prints it.
 * Both changes are made in place.
 */
#include "instance/light_shares.h"

#include <numeric>

#include "runtime/fixed_point.h"
#include "runtime/log_buffer.h"

namespace awb {

bool normalize_percent(LightRow row)
{
    const int32_t sum = std::accumulate(row.begin(), row.end(), 0);
    if (sum == 0)
        return false;
    // Widened to 64 bits because 100 times a block sum can overflow int32_t. Each share is rounded
    // by itself, so 1, 1, 1 becomes 33, 33, 33.
    for (int32_t& value : row)
        value = static_cast<int32_t>(awb_div_round64(int64_t{100} * value, sum));
    return true;
}

void drop_small_shares(LightRow p0, const awb_p0_refinement_t& tuning, int32_t neutral_blocks, int32_t grid_blocks)
{
    const int32_t enough = percent_of(grid_blocks, tuning.grid_percent);
    // With few neutral blocks the floor shrinks in proportion: 10 becomes 5 at half of enough.
    const int32_t floor =
        enough != 0 && neutral_blocks < enough ? awb_div_round(neutral_blocks * tuning.floor, enough) : tuning.floor;
    for (int32_t& share : p0) {
        if (share < floor)
            share = 0;
        else if (share < tuning.maximum)
            share = awb_div_round(tuning.maximum * (share - floor), tuning.maximum - floor);
    }
}

void summarize_light_row(uint32_t sensor_index, const char* name, std::span<const int32_t, AWB_LIGHT_NUM> row)
{
    awb_log_buffer_printf(sensor_index, "%s%d,%d,%d,%d,%d,%d,%d,%d,", name, AWB_LIGHT_ROW(row));
}

} // namespace awb
