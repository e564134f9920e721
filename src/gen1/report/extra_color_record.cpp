/*
 * Condenses the findings of the extra colours into a fixed number of debug slots. Active colours
 * are visited in order: those with a filtered confidence of at least 1 fill the weighted slots,
 * each with its fused point at the same index, and a watched colour below that goes to a separate
 * slot. The colours and their history are only read.
 */
#include "gen1/report/extra_color_record.h"

#include <algorithm>

#include "runtime/chroma.h"

namespace awb {
namespace {

// Marks a slot without a colour. Zero would not do, since it is a valid index of a condition.
constexpr int32_t kEmptySlot = -1;

// Flattens one finding into a record. The condition indexes the results and the history alike, and
// it is stored so that a reader can tell which table entry the slot belongs to.
awb1_dbg_extra_color_t record_of(const ExtraColors& colors, int32_t condition)
{
    const ExtraColorFinding& found = colors.results[condition];
    awb1_dbg_extra_color_t record{.condition = condition,
                                  .mean_count = found.coverage.mean_count,
                                  .total_count = found.coverage.total_count,
                                  .mean_ratio = found.coverage.mean_ratio,
                                  .total_ratio = found.coverage.total_ratio,
                                  .detection_count = found.detection.count,
                                  .detection_ratio = found.detection_ratio,
                                  .fused_distance = found.fused.distance,
                                  .spread = found.fused.spread,
                                  .light_value_weight = found.light_value_weight,
                                  .stat_confidence = found.stat_confidence,
                                  .area_confidence = found.area_confidence,
                                  .distance_confidence = found.fused.distance_confidence,
                                  .source_confidence = found.source_confidence,
                                  .combined_confidence = found.combined_confidence,
                                  .frame_confidence = found.frame_confidence,
                                  .limited_confidence = found.limited_confidence,
                                  .gated_confidence = found.gated_confidence,
                                  .filtered_confidence = found.filtered_confidence,
                                  .gain_weight = found.gain_weight,
                                  .p2_weight = found.probability_weight,
                                  .pb_weight = found.block_weight,
                                  .counter = colors.history[condition].counter.value()};
    // Count, ratio and mean point share the window's index, so the record's three arrays need room
    // for as many windows as the finding has.
    for (size_t window = 0; window < found.windows.size(); ++window) {
        record.window_count[window] = found.windows[window].count;
        record.window_ratio[window] = found.coverage.ratios[window];
        record.window_xy[window] = found.windows[window].mean();
    }
    std::copy(found.fused.distances.begin(), found.fused.distances.end(), record.source_distance);
    return record;
}

awb1_dbg_fused_point_t record_of(const FusedSources& fused, awb_rotation_t rotation)
{
    // Without a valid fusion the point means nothing, so a zeroed record is returned instead of
    // converting it.
    if (!fused.valid)
        return {};
    // Shows the point also as red and blue in floating point, scaled so that AWB_GAIN_UNIT reads
    // as 1.0.
    const Rgb grey = awb_xy_to_rgb(fused.point, AWB_GAIN_UNIT, rotation);
    constexpr float kUnit = AWB_GAIN_UNIT;
    return {fused.point, static_cast<float>(grey.r) / kUnit, static_cast<float>(grey.b) / kUnit};
}

} // namespace

awb1_dbg_extra_colors_t record_extra_colors(const ExtraColors& colors, awb_rotation_t rotation)
{
    awb1_dbg_extra_colors_t record{.watched = {.condition = kEmptySlot}};
    // The slots must be marked before the loop, because it may fill none or just some of them; a
    // reader recognises the rest by the marker.
    for (awb1_dbg_extra_color_t& slot : record.weighted)
        slot.condition = kEmptySlot;
    for (const uint8_t condition : colors.active()) {
        // Confidence decides before the mode does: a watched colour that reaches 1 takes a
        // weighted slot like the others. Below 1, a later watched colour overwrites an earlier
        // one.
        if (colors.results[condition].filtered_confidence < 1) {
            if (colors.table.entries[condition].mode == AWB_EXTRA_COLOR_WATCH)
                record.watched = record_of(colors, condition);
            continue;
        }
        // Testing before the write keeps the index inside the slots; count ends up as the number
        // that were filled.
        if (record.count == AWB1_DBG_EXTRA_COLOR_SLOTS)
            break;
        record.weighted[record.count] = record_of(colors, condition);
        record.fused[record.count] = record_of(colors.results[condition].fused, rotation);
        ++record.count;
    }
    return record;
}

} // namespace awb
