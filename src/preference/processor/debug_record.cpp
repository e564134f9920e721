/*
 * Packs the results of a preference run into 16-bit words for the debug block, and rebuilds part
 * of the processor's state from such a recording. Both backups write a summary and the default
 * point; the one for the main estimate adds the assisted point and the sub points. Weights are
 * stored in ten-thousandths and gains without green, which the restore puts back as AWB_GAIN_UNIT.
 */
#include "preference/processor/debug_record.h"

#include "runtime/fixed_point.h"

namespace awb {
namespace {

constexpr int32_t kWeightUnit = 10000;

// Rounding brings a restored weight back to the same word: 2500 is read as 0.25 and written as
// 2500 again, even if the float product lands just below the whole number.
int32_t weight_word(float weight)
{
    return round_cast<int32_t>(weight * kWeightUnit);
}

// The caller appends its own words to the field first, and the four curves close it. A curve that
// took no part goes in as well, with weight 0, so the length doesn't vary.
void append_segments(awb2_dbg_info_desc_t& fields, DbgField field, const PrefSegments& segments)
{
    for (const PrefSegment& segment : segments)
        fields.append(
            field, words16(weight_word(segment.weight), segment.k3, segment.k2, segment.blended.r, segment.blended.b));
    fields.mark_full(field);
}

// These eight words have the order of the first eight members of PrefPxRecording.
void put_summary(awb2_dbg_info_desc_t& fields, DbgField field, const PrefPxResult& result)
{
    fields.put(field, words16(result.input_point.x, result.input_point.y, result.eqv_gain.r, result.eqv_gain.b,
                              result.eqv_point.x, result.eqv_point.y, result.preference.r, result.preference.b));
}

// With 0.33336 for both the assisted point and the sub points, each is stored as 3334 and the
// default point gets 3332. Rounding its own 0.33328 would give 3333 and a sum of 10001.
void add_default_point(awb2_dbg_info_desc_t& fields, DbgField field, const PrefPxResult& result)
{
    // The rest, so that the three recorded weights sum to exactly 1.
    const int32_t weight = kWeightUnit - weight_word(result.assisted_point.weight) - weight_word(result.sub_weight);
    fields.append(field, words16(weight, result.default_point.gain.r, result.default_point.gain.b));
    append_segments(fields, field, result.default_point.segments);
}

void add_assisted_point(awb2_dbg_info_desc_t& fields, const PrefAssistedPoint& point)
{
    const PrefOpinion& opinion = point.opinion;
    fields.append(kDbgPrefAssistedPoint,
                  words16(weight_word(point.weight), opinion.gain_prop.id, opinion.gain().r, opinion.gain().b,
                          opinion.conf_prop.id, weight_word(opinion.confidence),
                          weight_word(point.smoothed_confidence)));
    append_segments(fields, kDbgPrefAssistedPoint, point.segments);
}

void put_sub_point(awb2_dbg_info_desc_t& fields, DbgField field, const PrefSubPoint& sub)
{
    const PrefOpinion& opinion = sub.opinion;
    fields.put(field,
               words16(weight_word(sub.final_weight), sub.point.x, sub.point.y, opinion.gain_prop.id, opinion.gain().r,
                       opinion.gain().b, weight_word(sub.distance_weight), opinion.conf_prop.id,
                       weight_word(opinion.confidence), weight_word(sub.raw_weight), weight_word(sub.smoothed_weight)));
}

} // namespace

void backup_main_preference(const prefpx_state_t& state, awb2_dbg_info_desc_t& fields)
{
    const PrefPxResult& result = state.result;
    put_summary(fields, kDbgPrefSummary, result);
    // Clearing comes before the checks for what is enabled, so that a part that is switched off
    // leaves an empty entry and not that of an earlier run.
    fields.clear(kDbgPrefDefaultPoint);
    fields.clear(kDbgPrefAssistedPoint);
    fields.clear(kDbgPrefSubPoints, AWB2_PREF_SUB_POINT_NUM);
    fields.clear(kDbgPrefSubResult);
    if (!state.param.enable)
        return;

    add_default_point(fields, kDbgPrefDefaultPoint, result);
    if (state.param.assisted.enable && !state.init.skip_assisted_point)
        add_assisted_point(fields, result.assisted_point);
    if (state.init.skip_sub_points)
        return;
    // A sub point's index selects its field, so a disabled one leaves a gap and the others don't
    // move up.
    for (size_t i = 0; i < result.sub_points.size(); ++i) {
        if (state.param.sub_points[i].source.enable)
            put_sub_point(fields, nth_field(kDbgPrefSubPoints, i), result.sub_points[i]);
    }
    const int32_t weight = weight_word(result.sub_weight);
    fields.put(kDbgPrefSubResult, words16(weight, result.sub_gain.r, result.sub_gain.b, weight));
}

void backup_hdr_preference(const prefpx_state_t& state, awb2_dbg_info_desc_t& fields)
{
    put_summary(fields, kDbgHdrPrefSummary, state.result);
    fields.clear(kDbgHdrPrefDefaultPoint);
    if (state.param.enable)
        add_default_point(fields, kDbgHdrPrefDefaultPoint, state.result);
}

void restore_preference(prefpx_state_t& state, const PrefPxRecording& recording)
{
    PrefPxResult& result = state.result;
    result.input_point = {recording.input_x, recording.input_y};
    result.eqv_gain = {recording.eqv_r, AWB_GAIN_UNIT, recording.eqv_b};
    result.eqv_point = {recording.eqv_x, recording.eqv_y};
    result.preference = {recording.preference_r, AWB_GAIN_UNIT, recording.preference_b};
    state.param.enable = recording.enable;
    if (!recording.enable)
        return;

    result.default_point.gain = {recording.default_r, AWB_GAIN_UNIT, recording.default_b};
    for (size_t i = 0; i < result.default_point.segments.size(); ++i) {
        PrefSegment& segment = result.default_point.segments[i];
        segment.weight = static_cast<float>(recording.weight[i]) / kWeightUnit;
        segment.k3 = recording.k3[i];
        segment.k2 = recording.k2[i];
        segment.blended = {recording.blended_r[i], AWB_GAIN_UNIT, recording.blended_b[i]};
    }
    // The recording holds neither weight. With both at 0, add_default_point gives the restored
    // default point the full 10000.
    result.assisted_point.weight = 0;
    result.sub_weight = 0;
}

} // namespace awb
