/*
 * Turns the grid of parent blocks into one weighted colour sum per light and then into a point for
 * each light. get_light_stat first settles which blocks are neutral, then gathers scene evidence
 * from the whole grid, and only then weighs and sums, because the weights depend on that evidence.
 * calc_light_rot_xy works on those sums and so has to follow it. The grid, the light statistics
 * and the gen1 part are shared through the instance, while Participants fixes at the start which
 * assists take part.
 */
#include "gen1/statistics/light_stats.h"

#include <cstdlib>

#include "assists/color_sensor/color_sensor.h"
#include "assists/map/map_assist.h"
#include "assists/sun/sun_assist.h"
#include "core/statistics/block_walk.h"
#include "core/statistics/flash_weighting.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/state.h"
#include "gen1/statistics/block_assists.h"
#include "gen1/statistics/block_sample.h"
#include "gen1/statistics/light_sums.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

/// What takes part in this estimate, asked once.
struct Participants {
    bool automatic;
    bool sun_assist;
    bool map_assist;
    bool color_sensor;
    const hdrwb_handle_t* long_exposure; ///< null unless its bright blocks are weighed
};

// The colour sensor takes part only in an automatic mode, so code that tests color_sensor need not
// test the mode again. The sun and map assists are noted whatever the mode.
Participants participants(const awb_inst_t& inst)
{
    const bool automatic = is_automatic(inst.frame.awb_mode);
    const hdrwb_handle_t* const hdr = running_hdr(inst);
    // The handle is tested first because there may be no running HDR, and the later terms would
    // read through null.
    const bool weighs_long_exposure = hdr && hdr->runtime_enable && inst.tuning.hdr.hdrblockweight.le_enable != 0;
    return {.automatic = automatic,
            .sun_assist = sa_is_enabled(inst.sensor_index),
            .map_assist = moonast_get_type(inst.sensor_index) == MapAssistType::kBlocks,
            .color_sensor = automatic && csast_is_supported(inst.sensor_index),
            .long_exposure = weighs_long_exposure ? hdr : nullptr};
}

/// Nothing fades over time in a one-shot frame or in a simulation.
bool acts_at_once(const awb_inst_t& inst)
{
    return inst.frame.speed_mode == AWB_SPEED_MODE_ONE_SHOT || awb_get_is_sim() != 0;
}

/// Drops the light of parent blocks that have too few blocks of it, places each in the XY domain and scales it down.
void settle_parent_blocks(awb_inst_t& inst, const Participants& with)
{
    ParentBlocks& parents = inst.parent_blocks;
    // A block needs more than this count, not just as many: with a minimum of 4, a block of 4 is
    // dropped and one of 5 stays.
    parents.min_count = neutral_block_minimum(inst, inst.tuning.refinement.min_neutral_blocks);
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        awb_pb_stat_t& block = parents.grid[y][x];
        if (!is_neutral(block) || block.count <= parents.min_count) {
            // The cell takes over its companion's data instead of being emptied, so the scene
            // detectors still have a colour to judge there. As its content has changed, the sun
            // assist has to work out the type anew. sample_at later reads the stored one.
            block = parents.companion[y][x];
            block.light = AWB_LIGHT_NONNEU;
            if (with.sun_assist)
                sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kRecompute);
        }
        const Rgb sum = color_of(block);
        // The full sum is saved and the point taken from it before the colour is scaled down, so
        // neither loses precision. A sum of 4000 is kept as it is here, while the grid goes on
        // with 250.
        inst.modules.gen1->block_sums[y][x] = sum;
        set_point(block, awb_rgb_to_xy_norm(sum, inst.rotation()));
        set_color(block, to_8_bit(sum));
    });
}

// Expects a settled block, whose sums are already on the 8-bit scale. A green sum of 1000 over 8
// blocks gives a level of 125. Without the sun assist the scene class stays at SA_CLASS_NONE.
BlockSample sample_at(const awb_inst_t& inst, const Participants& with, int32_t x, int32_t y)
{
    const awb_pb_stat_t& block = inst.parent_blocks.grid[y][x];
    const int32_t green = color_of(block).g;
    BlockSample sample{point_of(block), green, block.count, awb_div_round(green, block.count)};
    if (with.sun_assist) {
        sample.scene_class = sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kStored);
        sample.classified = true;
    }
    return sample;
}

void gather_scene_evidence(awb_inst_t& inst, const Participants& with)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    const awb_pb_config_t grid = inst.window.grid();
    const bool seeks_sky = sky_enabled(inst.tuning.sky);
    start_extra_color_detection(gen1.extra_colors, inst.frame.light_value);
    // Goes over the non-neutral blocks too, since sky and coloured surfaces show up there as well
    // as among the neutral ones.
    for_each_parent_block(grid, [&](int32_t x, int32_t y) {
        const awb_pb_stat_t& block = inst.parent_blocks.grid[y][x];
        const BlockSample sample = sample_at(inst, with, x, y);
        gen1.sub_windows.add(inst.tuning, inst.frame.light_value, block);
        add_to_extra_colors(gen1.extra_colors, sample);
        if (seeks_sky)
            add_to_sky_bands(gen1.sky, inst.tuning.sky, grid, x, y, sample,
                             awb_div_round(color_of(block).b, block.count));
        if (with.sun_assist)
            sa_acc_block_color(inst.sensor_index, x, y, sample.xy, sample.level);
    });
    // Can judge only after the whole grid has been added. Its verdict is what scene_weight reads,
    // so it has to be reached before the blocks are summed.
    evaluate_extra_colors(inst, acts_at_once(inst));
}

/// With two colour sensors the scene's own colour serves as a third reference.
void give_color_sensor_scene_reference(const awb_inst_t& inst)
{
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        if (const awb_pb_stat_t& block = inst.parent_blocks.grid[y][x]; is_neutral(block))
            csast_push_block_value(inst.sensor_index, block.Xr);
    });
    csast_cal_block_value_ref(inst.sensor_index);
}

/// What the assists, the extra colours and the weight tables leave of a parent block, out of kFullReduction. The map
/// assist may also change `block`.
int32_t scene_weight(const awb_inst_t& inst, const Participants& with, int32_t x, int32_t y, awb_pb_stat_t& block)
{
    // The strongest objection counts, and they are not added up. If the sun assist asks for 8 and
    // the extra colours for 20, the reduction is 20 and 12 of 32 remain. At a place with half the
    // full block weight that becomes 6.
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    int32_t reduction = 0;
    if (with.sun_assist && with.automatic)
        reduction = std::max(reduction, show_block_to_sun_assist(inst.sensor_index, x, y, block));
    if (!gen1.extra_colors.active().empty())
        reduction = std::max(reduction, extra_color_reduction(gen1.extra_colors, sample_at(inst, with, x, y)));
    // Comes last because it may change the block. The sun assist has by then seen it as it was
    // settled, and the extra colours read theirs from the grid.
    if (with.map_assist)
        reduction = std::max(reduction, awbma_get_block_gain(inst, x, y, block));

    // Capped at the full weight, so a table entry can lower a block's share but not raise it above
    // what the assists left.
    const int32_t by_place = std::min(gen1.weights.blocks[y][x].combined, kFullBlockWeight);
    return awb_div_round(std::max(kFullReduction - reduction, 0) * by_place, kFullBlockWeight);
}

void sum_by_light(awb_inst_t& inst, const Participants& with)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    const FlashWeighting flash(inst);
    LightSums sums(inst, with.color_sensor);
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        // Works on a copy, so that changes by the map assist and the flash weighting do not reach
        // the stored grid.
        awb_pb_stat_t block = inst.parent_blocks.grid[y][x];
        const int32_t by_scene = scene_weight(inst, with, x, y, block);
        // Tested after scene_weight, since that call shows the block to the assists and may change
        // it. A weight of 0 would add nothing.
        if (!is_neutral(block) || by_scene == 0)
            return;
        if (with.color_sensor)
            csast_cal_block_weight(inst.sensor_index, block.Xr);
        // The brightness weight, and the long-exposure weight after it, are taken from the colour
        // before the flash weighting. Applying the flash first would shift both.
        LumaWeight weight =
            luma_weight(inst.tuning.pbweight, gen1.brightness, gen1.thresholds.luma_curve, block).scaled(by_scene);
        if (with.long_exposure)
            weight = weight.scaled(static_cast<int32_t>(hdrwb_get_le_blk_weight(*with.long_exposure, block.G)));
        set_color(block, flash.apply(x, y, color_of(block)));
        sums.add(block, weight);
    });
    // Without this, shared counts would stay in 1/1024 of a block.
    sums.finish();
}

// The reference weights are computed before the gain and the prediction that follow. In an
// automatic mode the scene probability is updated last, and also while a switched-off assist is
// fading.
void finish_sun_assist(awb_inst_t& inst, const Participants& with)
{
    const uint32_t sensor_index = inst.sensor_index;
    if (with.sun_assist) {
        sa_cal_ref_w_color_weight(sensor_index, inst.window.parent_block_count());
        sa_cal_ref_w_color_gain(sensor_index, inst.common.StatCal);
        sa_gp_predict(sensor_index);
    }
    // After a switch-off its scene probability has yet to run down.
    if (with.sun_assist || sa_get_state(sensor_index).fading)
        awb1_sa_calc_scene_prob(inst);
}

void finish_color_sensor(uint32_t sensor_index)
{
    csast_cal_r_value(sensor_index);
    csast_print_light_sum(sensor_index);
    csast_cal_double_conf(sensor_index);
}

void place_lights(awb_inst_t& inst)
{
    awb1_only_part_t& gen1 = *inst.modules.gen1;
    const LocusLimit limit(inst.tuning, gen1.thresholds, inst.rotation());
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        LightStat& stat = inst.light_stats.lights[light];
        // A light without blocks has no colour to place, so its point and its prediction's limit
        // are left as they are.
        if (stat.block_count < 1)
            continue;
        stat.xy = awb_rgb_to_xy_norm(stat.sum, inst.rotation());
        limit.limit_light(stat, light);
        // Records how far the locus limit moved the light in y: from -400 to -380 gives 20. The
        // limited point has to be set first.
        gen1.predictions[light].limit = std::abs(stat.limited_xy.y - stat.xy.y);
        log_light_stat(inst, light);
    }
}

} // namespace

void get_light_stat(awb_inst_t& inst)
{
    const Participants with = participants(inst);
    awbma_reset_conf_map(inst);
    settle_parent_blocks(inst, with);
    if (with.automatic)
        gather_scene_evidence(inst, with);
    // Needs the settled grid, and has to be done before sum_by_light asks the sensor for block
    // weights.
    if (with.color_sensor && csast_is_double_supported(inst.sensor_index))
        give_color_sensor_scene_reference(inst);
    sum_by_light(inst, with);
    if (with.automatic)
        finish_sun_assist(inst, with);
    if (with.color_sensor)
        finish_color_sensor(inst.sensor_index);
}

void calc_light_rot_xy(awb_inst_t& inst)
{
    const int32_t light_value = inst.frame.light_value;
    place_lights(inst);
    // The bands were filled by gather_scene_evidence, which runs under the same mode condition.
    if (sky_enabled(inst.tuning.sky) && is_automatic(inst.frame.awb_mode))
        detect_sky(inst.modules.gen1->sky, inst.tuning.sky, inst.window.parent_block_count(), light_value,
                   acts_at_once(inst));
    sa_cal_extra_color_weight(inst.sensor_index, light_value);
    sa_cal_sky_weight(inst.sensor_index, light_value);
    FrameSums& frame = inst.parent_blocks.frame;
    // clear_estimate empties this point but not the frame's colour, so it is derived afresh from
    // the sum here.
    frame.xy = awb_rgb_to_xy_norm(frame.color, inst.rotation());
}

} // namespace awb
