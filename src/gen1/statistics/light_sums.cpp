/*
 * Adds weighted parent blocks into one record per light, splitting a block near an area's edge
 * among several lights. Shares are counted in 1/1024 of a block while blocks are being added, and
 * finish turns the counts back into whole blocks, so it has to be called once after the last add.
 * The colour sensor and the per-block locus limit are fed along the way.
 */
#include "gen1/statistics/light_sums.h"

#include "assists/color_sensor/color_sensor.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

/// From 1/1024 to whole units.
int32_t whole(int64_t shares)
{
    // Rounds to nearest: 1536 shares give 2 and 1535 give 1.
    return static_cast<int32_t>((shares + kFullShare / 2) >> 10);
}

} // namespace

LightSums::LightSums(awb_inst_t& inst, bool with_color_sensor)
    : lights_(inst.light_stats.lights), sharing_(inst.modules.gen1->light_weights),
      limit_(inst.tuning, inst.modules.gen1->thresholds, inst.rotation()), sensor_index_(inst.sensor_index),
      shares_blocks_(is_automatic(inst.frame.awb_mode) && sharing_.enable),
      limits_blocks_(is_automatic(inst.frame.awb_mode) && inst.tuning.statlimit.mode == AWB_STATLIMIT_PER_BLOCK),
      with_color_sensor_(with_color_sensor)
{
    // Writes into the instance's own statistics, so building a second object discards the sums of
    // the first.
    lights_ = {};
}

void LightSums::add(const awb_pb_stat_t& block, LumaWeight weight)
{
    const auto own_light = static_cast<int32_t>(block.light);
    if (!shares_blocks_ || own_light == AWB_LIGHT_STB) {
        // The count is 1 here, not a full share. For the strobe this holds even with sharing on,
        // which fits finish: its loop starts at T and does not scale the strobe.
        add_share(own_light, block, weight, kFullShare, 1);
        return;
    }
    const LightWeights shares = awb_xy_light_weights(sharing_, point_of(block));
    // A block well inside an area, like one out of every light's reach, goes whole to its own light.
    if (shares.total == 0) {
        add_share(own_light, block, weight, kFullShare, kFullShare);
        return;
    }
    for (int32_t light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light) {
        if (const int32_t share = shares.weights[light]; share != 0)
            add_share(light, block, weight, share, share);
    }
}

void LightSums::add_share(int32_t light, const awb_pb_stat_t& block, LumaWeight weight, int32_t share, int32_t count)
{
    // Multiplied in 64 bits, as share, weight and sum together can pass 32 bits. Half a share of
    // 512 with weight 2 turns 100 into 100.
    const auto weighted = [factor = int64_t{share} * weight.color](int32_t value) { return whole(factor * value); };
    const Rgb color = per_channel(color_of(block), weighted);
    LightStat& stat = lights_[light];
    stat.sum += color;
    stat.block_count += weighted(block.count);
    stat.pb_count += count;
    stat.weighted_count += count * weight.count;
    if (with_color_sensor_)
        csast_acc_light_stat(sensor_index_, light, color, count);
    if (limits_blocks_)
        limit_.acc_statlimit_light_stat(stat, light, weight.color, share, block);
}

void LightSums::finish()
{
    if (!shares_blocks_)
        return;
    // Only the counts are scaled, since colours and block counts were rounded as each share was
    // added. A count of 2560, two and a half blocks, becomes 3.
    for (int32_t light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light) {
        lights_[light].pb_count = whole(lights_[light].pb_count);
        lights_[light].weighted_count = whole(lights_[light].weighted_count);
        if (with_color_sensor_)
            csast_norm_light_stat(sensor_index_, light);
    }
}

} // namespace awb
