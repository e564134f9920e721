/*
 * Sorts the valid statistics blocks of each parent block into buckets by light and keeps the
 * fullest light's bucket as the parent's record. `get_parent_blk_stat` masks the faces first,
 * because the grouping reads that mask, and runs the sun assist and the other assists once the
 * grid is filled. The multi-WB entry gathers its blocks another way and then serves the sun assist
 * alone.
 */
#include "gen1/statistics/parent_blocks.h"

#include "assists/sun/sun_assist.h"
#include "core/statistics/block_walk.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/state.h"
#include "gen1/statistics/block_assists.h"

namespace awb {
namespace {

struct Bucket {
    Rgb sum{};
    int32_t count = 0;

    void add(const Bucket& other)
    {
        sum += other.sum;
        count += other.count;
    }
};

/// A parent block's valid blocks by light. The last holds those of none.
using Buckets = std::array<Bucket, AWB_LIGHT_NONNEU + 1>;

awb_pb_stat_t record_of(const Bucket& bucket, uint32_t light)
{
    awb_pb_stat_t record{};
    set_color(record, bucket.sum);
    record.count = bucket.count;
    record.light = light;
    return record;
}

/// Of equals the lowest code wins.
uint32_t dominant_light(const Buckets& buckets, uint32_t lights)
{
    // Non-neutral blocks don't compete: one block of a light beats fifteen of none. This value
    // stays only if no light has a block.
    uint32_t dominant = AWB_LIGHT_NONNEU;
    int32_t most = 0;
    for (uint32_t light = 0; light < lights; ++light) {
        if (buckets[light].count > most) {
            most = buckets[light].count;
            dominant = light;
        }
    }
    return dominant;
}

Bucket non_neutral_blocks(const Buckets& buckets, uint32_t merged_lights)
{
    // With `merged_lights` 0 this is the non-neutral bucket alone. Otherwise the dominant light's
    // blocks are counted here as well as in their own record.
    Bucket all = buckets[AWB_LIGHT_NONNEU];
    for (uint32_t light = 0; light < merged_lights; ++light)
        all.add(buckets[light]);
    return all;
}

void group_blocks(awb_inst_t& inst)
{
    // Outside the automatic modes the ISP has only two areas: the preset's and the reference area.
    const uint32_t lights = is_automatic(inst.frame.awb_mode) ? AWB_LIGHT_NUM : 2;
    const uint32_t merged_lights = inst.tuning.pbweight.merge_non_neutral == 1 ? lights : 0;
    const FaceMask& face_mask = inst.modules.gen1->face_mask;
    ParentBlocks& parents = inst.parent_blocks;
    parents.clear();

    const BlockWalk walk(inst);
    const GreenCounter histogram(inst);
    FrameSums frame;
    for_each_block(estimate_region(inst), [&](int32_t x, int32_t y) {
        Buckets buckets{};
        walk.for_each_child(x, y, [&](const awb_blk_stat_t& block, int32_t index) {
            // The frame's colour and the histogram take each child, before faces and invalid
            // blocks are sorted out below.
            frame.color += color_of(block);
            histogram.add(block);
            // Leaves only the inner lambda, so the walk goes on with the next child.
            if (face_mask[index] == 1)
                return;
            if (const int32_t light = block_light(block); light == AWB_LIGHT_INVALID)
                ++frame.error_count;
            else
                buckets[std::min<int32_t>(light, AWB_LIGHT_NONNEU)].add({color_of(block), 1});
        });
        // Includes masked and invalid children, so it can exceed what the buckets hold.
        frame.block_count += walk.children();
        const uint32_t light = dominant_light(buckets, lights);
        parents.grid[y][x] = record_of(buckets[light], light);
        parents.companion[y][x] = record_of(non_neutral_blocks(buckets, merged_lights), 0);
    });
    parents.frame = frame;
}

} // namespace

awb_result_t get_parent_blk_stat(awb_inst_t& inst)
{
    mask_faces(inst);
    group_blocks(inst);
    if (sa_is_enabled(inst.sensor_index)) {
        for_each_block(estimate_region(inst), [&](int32_t x, int32_t y) {
            sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kRecompute);
        });
    }
    log_frame_sums(inst);
    awbma_cal_expo_mask(inst);
    measure_faces(inst);
    cs_apply_prefer_color(inst);
    return AWB_OK;
}

void awb_get_hist_and_pb_map_for_multiwb(awb_inst_t& inst)
{
    const bool sun_assist = sa_is_enabled(inst.sensor_index);
    gather_multi_wb_blocks(inst, sun_assist);
    if (!sun_assist)
        return;
    for_each_block(estimate_region(inst), [&](int32_t x, int32_t y) {
        sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kRecompute);
        show_block_to_sun_assist(inst.sensor_index, x, y, inst.parent_blocks.grid[y][x]);
    });
    // Comes last, once the blocks of the region have been shown to the sun assist.
    awb1_sa_calc_scene_prob(inst);
}

} // namespace awb
