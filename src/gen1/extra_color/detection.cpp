/*
 * Sorts a frame's parent blocks into the windows of the tuned colours and later says how much less
 * a block counts. Starting a frame wipes the previous findings and lists the entries that the
 * light value admits; the later loops run over that list alone. Blocks are then summed per window,
 * and the evaluation turns these sums into weights. The reduction depends on those weights, so it
 * is 0 for all blocks until the evaluation has run.
 */
#include "gen1/extra_color/detection.h"

#include <algorithm>

namespace awb {
namespace {

bool allows_class(uint32_t mask, const BlockSample& sample)
{
    // A mask of 0 admits any block, classified or not; a mask of 6 admits classes 1 and 2. The
    // cast turns a negative class into a large number, so the one comparison keeps the shift
    // within the mask's 32 bits.
    return mask == 0 || (sample.classified && static_cast<uint32_t>(sample.scene_class) < 32 &&
                         (mask >> sample.scene_class & 1) != 0);
}

bool holds(const ColorWindow& window, const BlockSample& sample)
{
    return window.enable && window_holds(window.box, sample.xy) && within(window.level, sample.level) &&
           allows_class(window.class_mask, sample);
}

/// Where the true light is known to lie near the reference, whatever is far from it counts less.
int32_t reduction_by_distance(const awb_color_common_t& common, awb_xy_t reference, awb_xy_t point)
{
    const auto distance = static_cast<int32_t>(awb_dist_approx(point, reference));
    if (distance <= common.block_distance[0])
        return 0;
    if (distance <= common.block_distance[1])
        return common.block_reduction[0];
    return distance <= common.block_distance[2] ? common.block_reduction[1] : common.block_reduction[2];
}

/// Compares sums rather than levels, which keeps the fractions of the level.
int32_t fade_by_level(const ColorWindow& window, const BlockSample& sample, int32_t reduction)
{
    // `sample.green` is a sum over `sample.count` values, so the limits are multiplied by that
    // count. With a count of 4, a low level of 40 and a ramp of 10, the ramp runs from 120 to 160,
    // and a sum of 140 gets half the reduction.
    const int32_t ramp = window.level_ramp * sample.count;
    const int32_t from = window.full_level.low * sample.count;
    const int32_t to = window.full_level.high * sample.count;
    if (within({from - ramp, from}, sample.green))
        return awb_interp_linear(sample.green, from - ramp, from, 0, reduction);
    if (sample.green > from && sample.green <= to + ramp)
        return awb_interp_linear(sample.green, to, to + ramp, reduction, 0);
    return 0;
}

int32_t reduction_of(const awb1_extra_color_entry_t& entry, const awb_color_common_t& common, int32_t block_weight,
                     const BlockSample& sample)
{
    // Measured against the entry's inside weight, so a block weight of 40 with an inside weight of
    // 80 is already 50 percent.
    const int32_t percent = awb_interp_linear(block_weight, 0, entry.activity.inside, 0, 100);
    if (entry.detection.enable)
        return awb_div_round(percent * reduction_by_distance(common, entry.detection.reference, sample.xy), 100);
    // Of overlapping windows the last decides.
    const auto window = std::find_if(entry.windows.rbegin(), entry.windows.rend(),
                                     [&](const ColorWindow& candidate) { return holds(candidate, sample); });
    if (window == entry.windows.rend())
        return 0;
    return fade_by_level(*window, sample, awb_div_round(percent * kFullReduction, 100));
}

} // namespace

void ExtraColors::clear_results()
{
    // Must come before the count is reset, since `active()` depends on it. Clearing the listed
    // entries is enough, because findings are written for active entries alone.
    for (const uint8_t index : active())
        results[index] = {};
    active_count = 0;
}

void start_extra_color_detection(ExtraColors& colors, int32_t light_value)
{
    colors.clear_results();
    for (uint8_t index = 0; index < kExtraColorCount; ++index) {
        const awb1_extra_color_entry_t& entry = colors.table.entries[index];
        // Watched entries are detected and evaluated like those that are on;
        // `lower_by_extra_color_weights` is where they are left out.
        if (entry.mode != AWB_EXTRA_COLOR_ON && entry.mode != AWB_EXTRA_COLOR_WATCH)
            continue;
        if (const int32_t weight = trapezoid_at(entry.activity, light_value); weight > 0) {
            colors.results[index].light_value_weight = weight;
            colors.active_storage[colors.active_count++] = index;
        }
    }
}

void add_to_extra_colors(ExtraColors& colors, const BlockSample& sample)
{
    for (const uint8_t index : colors.active()) {
        const awb1_extra_color_entry_t& entry = colors.table.entries[index];
        ExtraColorFinding& result = colors.results[index];
        // Each window is tested on its own, so a block in two overlapping windows counts in both
        // and twice in the total coverage.
        if (holds(entry.detection, sample))
            result.detection.add(sample.xy);
        for (size_t i = 0; i < entry.windows.size(); ++i) {
            if (holds(entry.windows[i], sample))
                result.windows[i].add(sample.xy);
        }
    }
}

int32_t extra_color_reduction(const ExtraColors& colors, const BlockSample& sample)
{
    int32_t largest = 0;
    for (const uint8_t index : colors.active()) {
        // Colours that claim the same block don't add up; the strongest reduction applies.
        if (const int32_t weight = colors.results[index].block_weight; weight != 0)
            largest = std::max(largest, reduction_of(colors.table.entries[index], colors.table.common, weight, sample));
    }
    return largest;
}

} // namespace awb
