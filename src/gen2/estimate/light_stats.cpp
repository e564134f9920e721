/*
 * Sums the neutral parent blocks of each light with a weight that depends on brightness, then
 * turns the sums into XY points. The summing has to come first, and once per grid, because it also
 * scales the grid's colours in place.
 */
#include "gen2/estimate/light_stats.h"

#include "core/statistics/block_walk.h"
#include "core/statistics/flash_weighting.h"
#include "gen2/state.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

constexpr int32_t kFullWeight = 32;

void add_to_light(LightStat& stat, const awb_inst_t& inst, const awb_pb_stat_t& block, const Rgb& lit_color)
{
    const awb2_only_part_t& gen2 = *inst.modules.gen2;
    const Rgb color = color_of(block);
    const int32_t brightness = awb_div_round(awb_div_round(color.r + color.g + color.b, block.count), 3);
    const float percent = awb2_lut_eval(gen2.lut_pool, gen2.normal2->statpx.brightness_lut,
                                        static_cast<float>(inst.frame.light_value), static_cast<float>(brightness));
    // The table gives a percentage: 50 becomes a weight of 16 out of 32. The lower bound of 1
    // keeps even a block rated 0 in the sum.
    const int32_t weight = awb_clamp(round_cast<int32_t>(percent * kFullWeight / 100), 1, kFullWeight);
    const int32_t scale = awb_div_round(weight * 256, normalising_brightness(brightness));

    stat.sum += per_channel(lit_color, [&](int32_t value) { return value * scale; });
    // Scaled like the colour sum, so that dividing one by the other still gives a mean.
    stat.block_count += block.count * scale;
    stat.weighted_count += weight;
    ++stat.pb_count;
}

} // namespace

void awb2_update_frm_based_thr(awb_inst_t& inst)
{
    inst.light_stats.thresholds =
        block_thresholds(inst.tuning.noisereduce, inst.window.parent_block_count(), inst.frame.light_value);
}

void awb2_get_light_stat(awb_inst_t& inst)
{
    inst.light_stats.lights = {};
    if (!inst.modules.gen2->normal2)
        return;
    ParentBlocks& blocks = inst.parent_blocks;
    blocks.min_count = neutral_block_minimum(inst, inst.tuning.refinement.min_neutral_blocks);

    const FlashWeighting flash(inst);
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        awb_pb_stat_t& block = blocks.grid[y][x];
        // Blocks with too few members lose their light before the second test, which then leaves
        // them out of the sums.
        if (is_neutral(block) && block.count <= blocks.min_count)
            block.light = AWB_LIGHT_NONNEU;
        set_color(block, to_8_bit(color_of(block)));
        if (is_neutral(block))
            add_to_light(inst.light_stats.lights[block.light], inst, block, flash.apply(x, y, color_of(block)));
    });
}

void awb2_calc_light_rot_xy(awb_inst_t& inst)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        LightStat& stat = inst.light_stats.lights[light];
        // A light without blocks has no colour to convert; its point stays as the summing step
        // reset it.
        if (stat.block_count < 1)
            continue;
        stat.xy = awb_rgb_to_xy_norm(stat.sum, inst.rotation());
        log_light_stat(inst, light);
    }
    FrameSums& frame = inst.parent_blocks.frame;
    frame.xy = awb_rgb_to_xy_norm(frame.color, inst.rotation());
}

} // namespace awb
