// From the parent blocks that an extra colour's windows caught to the weights that it acts with.
#include <algorithm>
#include <cstdlib>

#include "assists/color_sensor/color_sensor.h"
#include "gen1/extra_color/detection.h"
#include "gen1/extra_color/sources.h"
#include "gen1/state.h"
#include "instance/instance.h"

namespace awb {
namespace {

/// Falls as the mean of the caught blocks nears the window's edge, on whichever axis it is nearer to it.
int32_t centredness(const ColorWindow& window, awb_xy_t mean)
{
    // Drops the sign of the offset, so the window is treated as symmetric about its reference and
    // one corner is enough to give its extent.
    const auto from_reference = [&](awb_xy_t point) {
        return awb_xy_t{std::abs(point.x - window.reference.x), std::abs(point.y - window.reference.y)};
    };
    const awb_xy_t offset = from_reference(mean);
    const awb_xy_t extent = from_reference({window.box.x_max, window.box.y_max});
    // Compares offset / extent of the two axes by cross-multiplying, which avoids a division. With
    // an extent of (100, 50) and an offset of (30, 20), 2000 < 1500 fails and y is taken: 20 of 50
    // is nearer the edge than 30 of 100.
    const auto axis = extent.x * offset.y < extent.y * offset.x ? &awb_xy_t::x : &awb_xy_t::y;
    // Both limits are percentages of the extent. With an extent of 50 and limits of 60 and 100,
    // the confidence falls from 100 at an offset of 30 to 0 at 50, so an offset of 40 gives 50.
    return awb_interp_linear(offset.*axis, percent_of(extent.*axis, window.distance.low),
                             percent_of(extent.*axis, window.distance.high), 100, 0);
}

int32_t stat_confidence(const awb1_extra_color_entry_t& entry, const ExtraColorFinding& result)
{
    // The windows multiply: centredness of 80 and 50 leaves 40. A window that caught nothing has
    // no mean to judge and is passed over, so an entry without a single caught block keeps 100
    // here and is left to the coverage limits.
    int32_t confidence = 100;
    for (size_t i = 0; i < entry.windows.size(); ++i) {
        if (result.windows[i].count != 0)
            confidence = percent_of(confidence, centredness(entry.windows[i], result.windows[i].mean()));
    }
    // Rescales to the entry's own range, so a badly centred colour falls back to the outside
    // weight rather than to 0. With an outside weight of 20 and a light value weight of 80, a
    // confidence of 50 becomes 50 and one of 0 becomes 20.
    return awb_interp_linear(confidence, 0, 100, entry.activity.outside, result.light_value_weight);
}

bool has_tuned_area_mode(const awb1_extra_color_entry_t& entry)
{
    // In the other modes the base is 100, and `detection_confidence` picks between adding and
    // multiplying by the tuned low value.
    return entry.mix.area_mode == AWB_COLOR_AREA_ADD || entry.mix.area_mode == AWB_COLOR_AREA_MULTIPLY;
}

int32_t area_confidence(const awb1_extra_color_entry_t& entry, int32_t ratio)
{
    // Two ramps that meet at `detection_area.low`, where both give `detection_value.low`, so the
    // confidence doesn't jump there.
    if (ratio > entry.detection_area.low)
        return ramp_at(ratio, entry.detection_area, entry.detection_value);
    // The value for an empty detection window. With a base of 0, a low area of 100 and a low value
    // of 60, a ratio of 50 gives 30.
    const int32_t base = has_tuned_area_mode(entry) ? std::max(entry.mix.area_base, 0) : 100;
    return ramp_at(ratio, {0, entry.detection_area.low}, {base, entry.detection_value.low});
}

/// How sure it is that the true light lies in the detection window: by the blocks there, and by the assists.
int32_t detection_confidence(const awb_inst_t& inst, const awb1_extra_color_entry_t& entry, ExtraColorFinding& result)
{
    result.detection_ratio = grid_share(result.detection.count, inst.window.parent_block_count());
    result.area_confidence = area_confidence(entry, result.detection_ratio);
    if (!has_sources(entry))
        return result.area_confidence;

    result.fused =
        fuse_sources(entry, inst.modules.gen1->extra_colors.table.common, read_color_sources(inst.sensor_index));
    // What the sources count for when their spread confidence is 0, be it from disagreement or
    // from lack of confidence. From there the value moves towards the distance confidence: with
    // 100 here, a distance confidence of 40 and a spread confidence of 25, it is 85.
    const int32_t undecided = entry.mix.area_mode != AWB_COLOR_AREA_AUTO ? entry.mix.source_base : 100;
    result.source_confidence =
        awb_interp_linear(result.fused.spread_confidence, 0, 100, undecided, result.fused.distance_confidence);
    // A source confidence of 70 and an area confidence of 50 make 120 when added and 35 when
    // multiplied. The sum may pass 100, so the caller has to clamp it after applying the
    // statistics' confidence.
    const bool adds =
        has_tuned_area_mode(entry) ? entry.mix.area_mode == AWB_COLOR_AREA_ADD : entry.detection_value.low < 100;
    return adds ? std::max(result.source_confidence + result.area_confidence, 0)
                : percent_of(result.source_confidence, result.area_confidence);
}

Coverage coverage_of(const awb1_extra_color_entry_t& entry, const ExtraColorFinding& result, int32_t grid_blocks)
{
    Coverage coverage;
    int32_t windows = 0;
    for (size_t i = 0; i < entry.windows.size(); ++i) {
        coverage.ratios[i] = grid_share(result.windows[i].count, grid_blocks);
        coverage.total_count += result.windows[i].count;
        // A window that is off catches no blocks, so it adds nothing to the total and must not
        // dilute the mean either. Two enabled windows with 30 and 10 blocks have a mean of 20,
        // however many others are off.
        windows += entry.windows[i].enable ? 1 : 0;
    }
    coverage.mean_count = awb_div_round(coverage.total_count, windows);
    coverage.mean_ratio = grid_share(coverage.mean_count, grid_blocks);
    coverage.total_ratio = grid_share(coverage.total_count, grid_blocks);
    return coverage;
}

int32_t limit_by_coverage(const awb1_extra_color_entry_t& entry, const Coverage& coverage, int32_t confidence)
{
    const awb_color_coverage_t& needed = entry.coverage;
    for (size_t i = 0; i < entry.windows.size(); ++i) {
        // One enabled window below the minimum rejects the whole entry, however well the others
        // are covered.
        if (needed.minimum_enable != 0 && entry.windows[i].enable && coverage.ratios[i] < needed.minimum)
            return 0;
    }
    int32_t limited = confidence;
    if (needed.mean_enable != 0)
        limited = ramp_at(coverage.mean_ratio, needed.mean, {0, confidence});
    // Both ramps start from the incoming confidence and the smaller result wins; they don't
    // multiply. If a confidence of 80 is cut to 40 by the mean and to 60 by the total, 40 remains.
    if (needed.total_enable != 0)
        limited = std::min(limited, ramp_at(coverage.total_ratio, needed.total, {0, confidence}));
    return limited;
}

/// The three gates are on the front sensor's colour temperature, infrared ratio and illuminance.
int32_t pass_gates(const awb1_extra_color_entry_t& entry, uint32_t sensor_index)
{
    PerSensor<csast_support_code> support{};
    csast_ctrl(sensor_index, CSAST_CTRL_GET_SUP_CODE, {}, output_of(support));
    const ColorSensorReading& reading = csast_get_state(sensor_index).sensors[AWB_CS_FRONT].reading;
    const auto pass = [&](const awb_cct_gate_t& gate, float value) {
        // Bounds of zero switch the gate off. This is checked before the sensor's state, so an
        // entry without gates passes even where no front sensor is in use, while a tuned gate then
        // blocks it.
        if (gate.cct.low == 0 && gate.cct.high == 0)
            return 100;
        if (support[AWB_CS_FRONT] != csast_support_code::kInUse)
            return 0;
        return trapezoid_at({std::max(gate.ramp, 0), gate.cct, 0, 100}, saturate_cast<int32_t>(value));
    };
    const auto& [cct, infrared, lux] = entry.cct_gates;
    // The product of three percentages is brought back to percent: 50, 100 and 80 give 40.
    return awb_div_round(pass(cct, reading.cct) * pass(infrared, reading.ir_ratio) * pass(lux, reading.lux), 10000);
}

/// How far the colour sensor lets the entry act, in percent.
int32_t color_sensor_gate(const awb1_extra_color_entry_t& entry, int32_t index, uint32_t sensor_index)
{
    // The position in the table tells the kind of entry: the first ones carry their own gates, the
    // older ones ask the colour sensor under an index counted from 0, and the excluded colours are
    // not gated.
    if (index < kFirstOlderColor)
        return pass_gates(entry, sensor_index);
    return index < kFirstExcludedColor ? csast_get_light_cct_prob(sensor_index, index - kFirstOlderColor) : 100;
}

int32_t filter_over_time(ExtraColorHistory& history, int32_t confidence, bool at_once)
{
    auto& taps = history.taps;
    // The newest tap weighs 4 of 7, so a step from 0 to 100 comes out as 57, 86 and then 100. With
    // `at_once` the three taps are equal and the confidence passes through unfiltered.
    taps = at_once ? std::array{confidence, confidence, confidence} : std::array{taps[1], taps[2], confidence};
    return awb_div_round(taps[0] + 2 * taps[1] + 4 * taps[2], 7);
}

void set_weights(const awb1_extra_color_entry_t& entry, const FadeCounter& counter, ExtraColorFinding& result)
{
    const auto weight = [&](int32_t factor) {
        return counter.fade(awb_div_round(factor * result.filtered_confidence, kFullColorFactor), entry.counter_max);
    };
    result.gain_weight = weight(entry.gain_factor);
    // Takes the full factor, because the tuned weight per light is applied later, in
    // `lower_by_extra_color_weights`.
    result.probability_weight = weight(kFullColorFactor);
    result.block_weight = weight(entry.block_factor);
}

} // namespace

void evaluate_extra_colors(awb_inst_t& inst, bool at_once)
{
    ExtraColors& colors = inst.modules.gen1->extra_colors;
    // The loop leaves the taps and the fade counter of entries that are not active as they were.
    for (const uint8_t index : colors.active()) {
        const awb1_extra_color_entry_t& entry = colors.table.entries[index];
        ExtraColorFinding& result = colors.results[index];
        ExtraColorHistory& history = colors.history[index];

        // The frame confidence stands as set here for an entry without a detection window.
        result.frame_confidence = result.stat_confidence = stat_confidence(entry, result);
        if (entry.detection.enable) {
            result.combined_confidence = detection_confidence(inst, entry, result);
            result.frame_confidence = awb_clamp(percent_of(result.combined_confidence, result.stat_confidence), 0, 100);
        }
        result.coverage = coverage_of(entry, result, inst.window.parent_block_count());
        result.limited_confidence = limit_by_coverage(entry, result.coverage, result.frame_confidence);
        result.gated_confidence =
            percent_of(result.limited_confidence, color_sensor_gate(entry, index, inst.sensor_index));
        result.filtered_confidence = filter_over_time(history, result.gated_confidence, at_once);
        // Has to follow the filter and precede the weights: the counter's direction depends on the
        // filtered confidence, and `set_weights` fades by the counter's new state.
        history.counter.step(result.filtered_confidence >= 1, entry.counter_max, at_once);
        set_weights(entry, history.counter, result);
    }
}

} // namespace awb
