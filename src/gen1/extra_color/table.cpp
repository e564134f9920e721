/*
 * Translates three forms of colour tuning into one table, so that detection and evaluation can
 * treat them alike. The newer colours come first, then the older ones from `kFirstOlderColor`,
 * then the excluded ones from `kFirstExcludedColor`; the colour sensor's gate tells them apart by
 * this order. An `entry_of` overload handles each form and leaves the fields that its form doesn't
 * have at their defaults. Older colours are tuned in blocks and stored as shares of the grid, so
 * the table is valid for the grid size it was built with.
 */
#include "gen1/extra_color/table.h"

#include "gen1/statistics/block_sample.h"
#include "instance/state/tuning.h"

namespace awb {
namespace {

/// A number that names no box leaves the window off.
ColorWindow shared_window(const awb_extracolorv30_Param& tuning, int32_t number, awb_bounds_t distance)
{
    // Boxes are numbered from 1, so number 1 reads `boxes[0]` and 0 means no box.
    if (number < 1 || number > AWB_EXTRA_COLOR_BOXES)
        return {};
    const awb_color_box_t& box = tuning.boxes[number - 1];
    // The reference is the box's centre. Centredness is measured from it, and for a detection
    // window so are the distances of the assists' points and of the blocks.
    return {.enable = true,
            .box = box.window,
            .level = box.level,
            .full_level = box.level,
            .level_ramp = box.level_ramp,
            .class_mask = box.class_mask,
            .reference = centre_of(box.window),
            .distance = distance};
}

/// The only window of a simpler colour, which gives full confidence wherever in it the colour lies.
ColorWindow own_window(const awb_box_t& box, awb_bounds_t level, awb_bounds_t full_level, int32_t level_ramp)
{
    return {.enable = true,
            .box = box,
            .level = level,
            .full_level = full_level,
            .level_ramp = level_ramp,
            .distance = {100, 100}};
}

awb1_extra_color_entry_t entry_of(const awb_extracolorv30_Param& tuning, int32_t index)
{
    const awb_extra_color_v30_t& color = tuning.colors[index];
    // The detection window gets no distance limits, because centredness is worked out for the
    // colour windows alone. The mix sits in an array of its own and is matched to the colour by
    // index.
    awb1_extra_color_entry_t entry{.mode = color.mode,
                                   .detection = shared_window(tuning, color.detection_box, {}),
                                   .detection_area = color.detection_area,
                                   .detection_value = color.detection_value,
                                   .mix = tuning.mix[index],
                                   .sources = color.sources,
                                   .coverage = color.coverage,
                                   .cct_gates = std::to_array(tuning.cct_gates[index]),
                                   .activity = color.activity,
                                   .gain_factor = color.gain_factor,
                                   .block_factor = color.block_factor,
                                   .p2_weight = std::to_array(color.p2_weight),
                                   .daylight_weight = std::to_array(color.daylight_weight),
                                   .target = color.target,
                                   .counter_max = color.counter_max};
    for (size_t i = 0; i < entry.windows.size(); ++i)
        entry.windows[i] = shared_window(tuning, color.windows[i].box, color.windows[i].distance);
    return entry;
}

awb1_extra_color_entry_t entry_of(const awb_extra_color_t& color, int32_t grid_blocks)
{
    // One window and no detection window: the frame confidence of such an entry comes from the
    // statistics alone, without the assists.
    awb1_extra_color_entry_t entry{.mode = color.mode,
                                   .windows = {own_window(color.window, color.level, color.level, 0)},
                                   .activity = {color.lv_ramp, color.lv, color.outside_weight, color.inside_weight},
                                   .gain_factor = color.gain_factor,
                                   .target = {AWB_COLOR_TARGET_FIXED, color.correction, color.gain},
                                   .counter_max = color.counter_max};
    entry.coverage.total_enable = 1;
    // The older form gives block counts, while coverage is compared on a scale of 1024 for the
    // whole grid. On a grid of 768 blocks, counts of 48 and 96 become 64 and 128.
    entry.coverage.total = {grid_share(color.count.low, grid_blocks), grid_share(color.count.high, grid_blocks)};
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // This form splits the weight into a common factor and a share per light; multiplied here,
        // they match the single weight per light of the newer form.
        entry.p2_weight[light] = color.p2_factor * color.light_weight[light];
        entry.daylight_weight[light] = color.daylight_factor * color.light_weight[light];
    }
    return entry;
}

awb1_extra_color_entry_t entry_of(const awb_exclude_color_t& color)
{
    // The window has to admit any level, because the fade runs outside `color.level`. If the
    // window were limited to that range, blocks on the ramp would not be held and would lose their
    // partial reduction.
    constexpr awb_bounds_t kAnyLevel{0, 255};
    // Converts a strength on the scale of `kFullReduction` to the scale of `block_factor`. Half of
    // the full strength thus ends as a block weight of about 50 once confidence and fade are
    // complete.
    constexpr int32_t kFactorPerStrength = kFullColorFactor / kFullReduction;
    constexpr int32_t kFadeFrames = 16;
    // A strength of 0 switches the entry off, which keeps it out of the active list altogether.
    // The outside weight of 0 does the same for light values beyond the ramp.
    return {.mode = color.strength != 0 ? AWB_EXTRA_COLOR_ON : AWB_EXTRA_COLOR_OFF,
            .windows = {own_window(color.window, kAnyLevel, color.level, color.level_ramp)},
            .activity = {color.lv_ramp, color.lv, 0, 100},
            .block_factor = kFactorPerStrength * color.strength,
            .counter_max = kFadeFrames};
}

} // namespace

void get_extra_color_v30_tbl(ExtraColorTable& table, const Tuning& tuning, int32_t grid_blocks)
{
    // The newer tuning is optional. Without it the common part and its entries are overwritten
    // with defaults, so nothing from an earlier tuning stays in the table.
    const auto& newer = tuning.extracolorv30;
    table.common = newer ? newer->common : awb_color_common_t{};
    for (int32_t i = 0; i < AWB_EXTRA_COLORS; ++i) {
        table.entries[i] = newer ? entry_of(*newer, i) : awb1_extra_color_entry_t{};
        table.entries[kFirstOlderColor + i] = entry_of(tuning.extracolor.colors[i], grid_blocks);
    }
    for (int32_t i = 0; i < AWB_EXCLUDE_COLORS; ++i)
        table.entries[kFirstExcludedColor + i] = entry_of(tuning.excludecolor.colors[i]);
}

awb_extra_color_summary_t summary_of(const awb1_extra_color_entry_t& entry)
{
    awb_extra_color_summary_t summary{};
    summary.mode = entry.mode;
    summary.detection_enable = entry.detection.enable;
    summary.detection_window = entry.detection.box;
    for (size_t i = 0; i < entry.windows.size(); ++i) {
        // The box is copied even for a window that is off, so a reader has to check the enable
        // flag before using it.
        summary.window_enable[i] = entry.windows[i].enable;
        summary.windows[i] = entry.windows[i].box;
    }
    return summary;
}

} // namespace awb
