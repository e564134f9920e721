/*
 * Builds the grid of parent blocks for a frame: the statistics blocks of each cell are sorted into
 * bins by light, a vote picks the light, and the result goes to the grid and to the property maps.
 * When a simulation is armed, recorded blocks then replace the built ones. Sums are voted on in
 * the calibration for high colour temperatures and stored in the grid in that of the block's own
 * light.
 */
#include "gen2/estimate/parent_blocks.h"

#include "core/statistics/block_walk.h"
#include "gen2/estimate/light_vote.h"
#include "gen2/state.h"

namespace awb {
namespace {

LightBins gather_bins(const BlockWalk& walk, const GreenCounter& histogram, GridCell cell)
{
    LightBins bins{};
    walk.for_each_child(cell.x, cell.y, [&](const awb_blk_stat_t& block, int32_t) {
        // The histogram counts every child, including those that the next test drops.
        histogram.add(block);
        if (block_light(block) == AWB_LIGHT_INVALID)
            return;
        // Codes from AWB_LIGHT_NONNEU upwards share the last bin, which also keeps the index
        // inside the array.
        LightBin& bin = bins[std::min<int32_t>(block_light(block), AWB_LIGHT_NONNEU)];
        bin.sum += color_of(block);
        ++bin.count;
    });
    return bins;
}

// Reads parent_blocks.min_count, so that must be set for the frame beforehand. The rules refer to
// gen2.common.ratios and do not copy them.
VoteRules vote_rules(const awb_inst_t& inst, const awb2_only_part_t& gen2)
{
    const awb_statpx_Param& param = gen2.normal2->statpx;
    const float distance =
        awb2_lut_eval(gen2.lut_pool, param.merge_distance_lut, static_cast<float>(inst.frame.light_value));
    return {.takes_neutral = param.pb_mode == AWB2_PB_MODE_DOMINANT_LIGHT,
            .automatic = is_automatic(inst.frame.awb_mode),
            .merge_distance = round_cast<int32_t>(distance),
            .min_count = inst.parent_blocks.min_count,
            .areas = inst.tuning.awbarea.light,
            .rotation = inst.rotation(),
            .ratios = gen2.common.ratios};
}

/// Stores a parent block, whose `color` is calibrated for its own light, in the grid and in the maps.
void store(awb_inst_t& inst, GridCell cell, const VotedBlock& voted, const Rgb& color)
{
    awb_pb_stat_t& block = inst.parent_blocks.grid[cell.y][cell.x];
    set_color(block, color);
    set_point(block, awb_rgb_to_xy_norm(color, inst.rotation()));
    block.count = voted.count;
    block.light = voted.light;

    const auto set = [&maps = inst.modules.gen2->common.maps, cell](awb2_prop_map map, auto value) {
        maps[map].value[cell.index] = static_cast<float>(value);
    };
    // The means use the colour in the block's own calibration, the sum maps the one for high
    // colour temperatures. A red sum of 800 over 4 blocks gives a mean of 200; an empty block
    // gives 0 without dividing.
    const auto mean = [&](int32_t sum) {
        return voted.count != 0 ? static_cast<float>(sum) / static_cast<float>(voted.count) : 0;
    };
    const RgbF sum = voted.count != 0 ? voted.sum : RgbF{};
    set(AWB2_MAP_COUNT, block.count);
    set(AWB2_MAP_XR, block.Xr);
    set(AWB2_MAP_YR, block.Yr);
    set(AWB2_MAP_MEAN_R, mean(color.r));
    set(AWB2_MAP_MEAN_G, mean(color.g));
    set(AWB2_MAP_MEAN_B, mean(color.b));
    set(AWB2_MAP_SUM_R, sum.r);
    set(AWB2_MAP_SUM_G, sum.g);
    set(AWB2_MAP_SUM_B, sum.b);
}

void build_from_statistics(awb_inst_t& inst, const awb2_only_part_t& gen2, GridSize grid)
{
    const BlockWalk walk(inst);
    const GreenCounter histogram(inst);
    inst.parent_blocks.frame.error_count = walk.count_invalid();
    inst.parent_blocks.min_count = neutral_block_minimum(inst, inst.tuning.refinement.min_neutral_blocks);

    const VoteRules rules = vote_rules(inst, gen2);
    for (const GridCell cell : grid) {
        const VotedBlock voted = vote_on_light(gather_bins(walk, histogram, cell), rules);
        // Brings the sum back from the common calibration to that of the chosen light, as store
        // expects.
        store(inst, cell, voted, rounded(voted.sum * rules.ratios.from_high[calibration_light(voted.light)]));
    }
}

void replay_recording(awb_inst_t& inst, const awb2_only_part_t& gen2, GridSize grid)
{
    const ExifStatistics& recorded = gen2.exif_simulation.statistics;
    inst.parent_blocks.frame.color = recorded.frame_sums;
    inst.parent_blocks.min_count = recorded.min_count;
    // If the recording does not fit the grid, the blocks built from the statistics stay.
    if (!recorded.blocks || recorded.columns != grid.columns() || recorded.rows != grid.rows()) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] EXIF-only simulation ERROR due to mismatch PB config (%d, %d) and (%d, %d)",
                       inst.sensor_index, "awb2_get_parent_blk_stat", recorded.columns, recorded.rows, grid.columns(),
                       grid.rows());
        return;
    }
    for (const GridCell cell : grid) {
        // The recording has no gaps between its rows, hence the packed index; the maps are
        // addressed by cell.index.
        const awb_pb_stat_t& block = recorded.blocks[cell.packed];
        // The reverse of the step in build_from_statistics: the recorded colour is in its own
        // light's calibration and the sum maps need the common one.
        const RgbF sum = to_float(color_of(block)) * gen2.common.ratios.to_high[calibration_light(block.light)];
        store(inst, cell, {block.light, sum, block.count}, color_of(block));
    }
}

bool builds_parent_blocks(const awb2_only_part_t& gen2)
{
    return gen2.normal2 && (gen2.normal2->statpx.pb_mode == AWB2_PB_MODE_DOMINANT_LIGHT ||
                            gen2.normal2->statpx.pb_mode == AWB2_PB_MODE_NON_NEUTRAL);
}

} // namespace

awb_result_t awb2_get_parent_blk_stat(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // In any other mode, or without statistics blocks, the former grid and maps are kept.
    if (!builds_parent_blocks(gen2) || !inst.working_buf.blocks)
        return AWB_OK;

    const GridSize grid(inst.window.grid());
    // Also clears the cells that lie outside the current grid.
    inst.parent_blocks.grid = {};
    build_from_statistics(inst, gen2, grid);
    // Comes after the build, whose blocks it overwrites. The histogram and the error count still
    // come from the frame's own statistics.
    if (gen2.exif_simulation.armed)
        replay_recording(inst, gen2, grid);
    gen2.common.grid = grid;
    log_frame_sums(inst);
    return AWB_OK;
}

} // namespace awb
