/*
 * Walks the converted blocks by parent block and provides the counts, limits and log lines that go
 * with them. The region for the estimate decides which parent blocks count, and `BlockWalk` leads
 * from each of them to its statistics blocks. `gather_multi_wb_blocks` joins these with
 * `GreenCounter`, filling the histogram and the parent blocks in one pass. A walk copies the grid
 * when it is made, so it must be made anew after a grid change.
 */
#include "core/statistics/block_walk.h"

#include "hdrwb/hdrwb.h"
#include "runtime/chroma.h"
#include "runtime/locks.h"

namespace awb {

BlockRegion estimate_region(const awb_inst_t& inst)
{
    const awb_pb_config_t grid = inst.window.grid();
    if (inst.frame.strobe_fired != 1)
        return {0, grid.num_x, 0, grid.num_y};
    // Each margin is at most half the grid. With 32 columns, a crop of 4 leaves columns 4 to 27,
    // and one of 16 or more leaves none, so callers must cope with an empty region.
    const int32_t margin_x = awb_clamp(inst.tuning.misc.strobe_crop_x, 0, grid.num_x / 2);
    const int32_t margin_y = awb_clamp(inst.tuning.misc.strobe_crop_y, 0, grid.num_y / 2);
    return {margin_x, grid.num_x - margin_x, margin_y, grid.num_y - margin_y};
}

int32_t BlockWalk::count_invalid() const
{
    int32_t count = 0;
    // Runs over statistics blocks, not parent blocks, and over the whole grid even when the strobe
    // fires. Windows beyond the last whole parent block are not counted.
    for_each_block({0, grid_.num_x * grid_.filter_x, 0, grid_.num_y * grid_.filter_y},
                   [&](int32_t column, int32_t row) {
                       count += block_light(blocks_[row * stride_ + column]) == AWB_LIGHT_INVALID;
                   });
    return count;
}

GreenCounter::GreenCounter(awb_inst_t& inst)
{
    constexpr uint32_t kUnit = 1024;
    inst.parent_blocks.histogram = {};

    // A null pointer here is what turns `add` into a no-op; the histogram then stays cleared.
    bins_ = searches_own_histogram(inst) ? &inst.parent_blocks.histogram : nullptr;

    // The conversion has multiplied such blocks by the mid-tone gain, which the histogram must not have.
    const awb_misc_Param& misc = inst.tuning.misc;
    // The host's statistics are replaced under this lock by `set_hls_buffer`, possibly during a
    // frame.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    const bool brightened = misc.fullbit_en == 1 && misc.divid_hdr == 1 && misc.apply_midtone_gain == 1 &&
                            inst.host_statistics.prescaled == 0 && inst.frame.midtone_gain != 0;
    // Undoes the gain: a mid-tone gain of 2048, which is 2.0, gives a scale of 512, so a green of
    // 1000 lands in bin 125 instead of 250. The test for a gain of 0 above guards this division.
    scale_ = brightened ? kUnit * kUnit / inst.frame.midtone_gain : kUnit;
}

void gather_multi_wb_blocks(awb_inst_t& inst, bool with_grid)
{
    const BlockWalk walk(inst);
    const GreenCounter histogram(inst);
    for_each_block(estimate_region(inst), [&](int32_t x, int32_t y) {
        Rgb sum{};
        walk.for_each_child(x, y, [&](const awb_blk_stat_t& block, int32_t) {
            histogram.add(block);
            sum += color_of(block);
        });
        // Without the grid only the histogram is wanted; the parent blocks keep what they held.
        if (!with_grid)
            return;
        awb_pb_stat_t& parent = inst.parent_blocks.grid[y][x];
        set_color(parent, to_8_bit(sum));
        // Reads the colour back from the parent block, so it has to follow `set_color`: the point
        // belongs to the 8-bit colour, not to the raw sum.
        set_point(parent, awb_rgb_to_xy_norm(color_of(parent), inst.rotation()));
        parent.count = walk.children();
        parent.light = AWB_LIGHT_STB;
    });
}

int32_t neutral_block_minimum(const awb_inst_t& inst, int32_t tuned)
{
    // The frame's error count must be up to date. With 10800 windows, 432 of them invalid, and 432
    // parent blocks, the half is 10368 / 864 = 12; a tuned value of 8 leaves 12, one of 15 wins.
    const int32_t valid_blocks = inst.window.window_count() - inst.parent_blocks.frame.error_count;
    return std::max({div_trunc(valid_blocks, 2 * inst.window.parent_block_count()), tuned, 0});
}

void log_frame_sums(const awb_inst_t& inst)
{
    const FrameSums& sums = inst.parent_blocks.frame;
    AWB_LOG(inst.cat_log(),
            "[CAT][AWB] sensor_index:%d FrmSumR:%d FrmSumG:%d FrmSumB:%d ErrorCnt:%d StatiAddr:0x%X BufStride:%d "
            "SttMagNum:%d\n",
            inst.sensor_index, sums.color.r, sums.color.g, sums.color.b, sums.error_count,
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(inst.working_buf.blocks.get())),
            inst.window.config.win_num_x, inst.frame.latest_numbers.stt_main);
}

void log_light_stat(const awb_inst_t& inst, int32_t light)
{
    const LightStat& stat = inst.light_stats.lights[light];
    const auto average = [&](int32_t sum) { return awb_div_round(sum, stat.block_count); };
    AWB_LOG(inst.log, "L%d  PB %3d  WPB %6d  RGB Sum %8d %8d %8d  Avg %3d %3d %3d  XrYr %5d %5d \n", light,
            stat.pb_count, stat.block_count, stat.sum.r, stat.sum.g, stat.sum.b, average(stat.sum.r),
            average(stat.sum.g), average(stat.sum.b), stat.xy.x, stat.xy.y);
}

} // namespace awb
