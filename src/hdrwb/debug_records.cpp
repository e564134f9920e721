/*
 * Copies the results on the handle into the debug records of two generations, and puts a recording
 * back onto a handle. The first generation is packed by hand and goes one way. The second shares
 * copy_results and copy_light with the way back: the caller passes Narrow to write or Widen to
 * restore, so a pair added there serves both directions. Values that need translating, such as the
 * scaling, and the matrices are handled outside those pairs, and have to be kept in step by hand
 * in backup_for_gen2 and restore_from_recording.
 */
#include "hdrwb/debug_records.h"

#include <algorithm>
#include <iterator>

namespace awb {
namespace {

// Part of the record format: it is written by prefer_state and compared again in
// restore_from_recording.
constexpr uint32_t kNoReliableLight = 2;

uint32_t prefer_state(const hdrwb_handle_t& handle)
{
    // The flag becomes 2 or 0 and not 1 or 0, which fits below bit 8, where the first generation
    // puts the custom flag.
    return handle.no_reliable_light ? kNoReliableLight : 0;
}

/// How the records say whether the host's statistics came prescaled.
enum StatisticsScaling : uint32_t { kNotPrescaled = 1, kPrescaled = 2 };

uint32_t scaling_of(const HdrSettings& settings)
{
    // Only the value 1 counts as prescaled; a setting of 0 or 2 is written as kNotPrescaled. As
    // neither answer is 0, a record that was never filled can be told from both.
    return settings.prescaled == 1 ? kPrescaled : kNotPrescaled;
}

// Serves both generations, whose records name the matrices alike. The lengths come from the
// source, so the arrays of the record must be at least as long.
template <typename Record>
void write_matrices(const awb_hdr_ccm_t& ccm, Record& record)
{
    std::copy(std::begin(ccm.le), std::end(ccm.le), record.le_ccm);
    std::copy(std::begin(ccm.se), std::end(ccm.se), record.se_ccm);
}

// Gathers what the handle keeps in separate arrays into the record, light by light. The record
// must already have been reset by backup_for_gen1.
void write_lights(const hdrwb_handle_t& handle, awb1_dbg_hdr_t& record)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const HdrLightPrediction& prediction = handle.predictions[light];
        record.p0[light] = handle.probabilities.p0[light];
        record.p1[light] = handle.probabilities.p1[light];
        record.p2[light] = handle.probabilities.p2[light];
        record.p[light] = handle.probabilities.p[light];
        // Every field is named. Of an entry named in part, GCC 12 at -O3 splits this loop into one clearing all the
        // entries and one per field, and runs the clearing last: the record kept zeros.
        record.lights[light] = {.limit = 0,
                                .trusted_probability = prediction.trusted_probability,
                                .eqv_probability = prediction.eqv_probability,
                                .day_probability = prediction.day_probability,
                                .eqv_probability_copy = prediction.eqv_probability,
                                .spatial_point = prediction.spatial_point,
                                .current_point = prediction.current_point,
                                .eqv_point = prediction.eqv_point,
                                .current_gain_r = prediction.current_gain.r};
        record.block_counts[light] = handle.lights[light].block_count;
        // Only red and blue are kept; this record has no place for the green gain.
        record.prefer_gains[light] = {handle.prefer_gains[light].r, handle.prefer_gains[light].b};
    }
}

// The factors are taken by position, so the order in which hdrwb_calc_confidence lists them is
// part of this record's format.
void write_confidence(const hdrwb_handle_t& handle, awb1_dbg_hdr_t& record)
{
    const HdrConfidence& confidence = handle.confidence;
    const auto& factors = confidence.factors;
    record.reference_point = handle.target_distance.reference_point;
    record.estimated_point = handle.target_distance.estimated_point;
    record.distance = handle.target_distance.distance;
    // The running count, not that of the last pass alone: it is what the warm and daylight shares
    // are percentages of.
    record.counted_blocks = handle.accumulated_block_count;
    record.warm_share = confidence.warm_share;
    record.daylight_share = confidence.daylight_share;
    record.daylight_lead = confidence.daylight_lead;
    record.conf1[0] = factors[0];
    // The second word carries the sign of the first: 200 is written as 200 and 0, and -5 as -5 and
    // a word of all ones. Together they read as one 64-bit number, low word first.
    record.conf1[1] = factors[0] >> 31;
    record.conf2[0] = factors[1];
    record.conf2[1] = factors[1] >> 31;
    record.conf3 = factors[2];
    // The remaining four, from the light value offset to the light value table, take one word
    // each.
    std::copy(factors.begin() + 3, factors.end(), record.conf4_to_7);
    record.light_value_confidence = handle.light_value_confidence;
    record.confidence = confidence.total;
    record.custom_confidence = confidence.custom;
    record.extra_color_amount = confidence.extra_color_amount;
    record.outdoor_probability = handle.outdoor_probability;
    std::copy(confidence.group_counts.begin(), confidence.group_counts.end(), record.group_counts);
    record.largest_daylight_x = confidence.largest_daylight_x;
    record.smallest_warm_x = confidence.smallest_warm_x;
}

/// Copies a value of the handle into its narrower field of the second generation's records.
struct Narrow {
    template <typename Value, typename Field>
    void operator()(const Value& value, Field& field) const
    {
        // The cast drops the bits that do not fit, without a sign of it: 300 in an 8-bit unsigned
        // field would become 44.
        field = static_cast<Field>(value);
    }
};

/// Copies it back.
struct Widen {
    template <typename Value, typename Field>
    void operator()(Value& value, const Field& field) const
    {
        // What was cut when writing stays cut; only the type becomes wide again.
        value = static_cast<Value>(field);
    }
};

// The value of the handle always comes first and the field second. Both are deduced, so either may
// be const: the handle when writing, the recording when restoring.
template <typename Copy>
void copy_gain(auto& gain, auto& field, Copy copy)
{
    copy(gain.r, field.r);
    copy(gain.g, field.g);
    copy(gain.b, field.b);
}

template <typename Copy>
void copy_point(auto& point, auto& field, Copy copy)
{
    copy(point.x, field.x);
    copy(point.y, field.y);
}

/// Pairs the results with their fields once, for both directions.
template <typename Copy>
void copy_results(auto& handle, auto& record, Copy copy)
{
    copy(handle.hdr_wb_method, record.method);
    copy(handle.se_hdr_configured, record.se_hdr_configured);
    copy(handle.roi_en, record.roi_enable);
    // On the way back this and the next two lines write into the tuning and the settings of the
    // handle, not just into its results.
    copy(handle.tuning.hdrconfig.output_state, record.output_state);
    copy(handle.settings.custom.enable, record.custom_enable);
    copy(handle.settings.custom.confidence, record.custom_confidence_input);
    copy(handle.protection_flags, record.protection_flags);
    copy(handle.frame.light_value, record.light_value);
    copy(handle.frame.hdr_ratio, record.hdr_ratio);
    copy(handle.frame.hdr_mode, record.hdr_mode);
    copy_gain(handle.protected_gain, record.protected_gain, copy);
    copy_gain(handle.estimate.target, record.estimated_gain, copy);
    copy_gain(handle.se.targets.target, record.target, copy);
    // Green is not recorded here, so restoring leaves the handle's own green of this target as it
    // was.
    copy(handle.se.targets.no_pref.r, record.target_no_pref_r);
    copy(handle.se.targets.no_pref.b, record.target_no_pref_b);
    copy(handle.total_block_count, record.total_block_count);
    // The nodes that were put out are recorded; restore_from_recording copies them on to the
    // working ones.
    copy(handle.output_nodes.start, record.start_node);
    copy(handle.output_nodes.stop, record.stop_node);

    copy_point(handle.target_distance.reference_point, record.reference_point, copy);
    copy(handle.target_distance.largest_light, record.largest_light);
    copy(handle.target_distance.largest_light_count, record.largest_light_count);
    copy_point(handle.target_distance.estimated_point, record.estimated_point, copy);
    copy(handle.target_distance.distance, record.distance);
    copy(handle.confidence.warm_share, record.warm_share);
    copy(handle.confidence.daylight_share, record.daylight_share);
    copy(handle.confidence.daylight_lead, record.daylight_lead);
    // All seven factors lie in one array here, without the sign words of the first generation.
    for (size_t i = 0; i < handle.confidence.factors.size(); ++i)
        copy(handle.confidence.factors[i], record.conf1_to_7[i]);
    copy(handle.confidence.custom, record.custom_confidence);
    copy(handle.confidence.total, record.confidence);
    copy(handle.outdoor_probability, record.outdoor_probability);
}

template <typename Copy>
void copy_light(auto& handle, int32_t light, auto& record, Copy copy)
{
    // Deduced as const when writing and as mutable when restoring, which is why it is not spelled
    // out.
    auto& prediction = handle.predictions[light];
    copy(handle.probabilities.p0[light], record.p0);
    copy(handle.probabilities.p1[light], record.p1);
    copy(handle.probabilities.p2[light], record.p2);
    copy(handle.probabilities.p[light], record.p);
    copy(prediction.trusted_probability, record.trusted_probability);
    // One value fills two fields. On the way back both are read into the same place, so the second
    // copy, from eqv_probability, is the one that stays.
    copy(prediction.eqv_probability, record.eqv_probability_copy);
    copy(prediction.eqv_probability, record.eqv_probability);
    copy(prediction.day_probability, record.day_probability);
    copy_point(prediction.spatial_point, record.spatial_point, copy);
    copy_point(prediction.current_point, record.current_point, copy);
    copy_point(prediction.eqv_point, record.eqv_point, copy);
    copy(prediction.current_gain.r, record.current_gain_r);
    copy_gain(handle.prefer_gains[light], record.prefer_gain, copy);
    copy(handle.lights[light].block_count, record.block_count);
}

} // namespace

void backup_for_gen1(const hdrwb_handle_t& handle, awb_dbg_info_t& info)
{
    const HdrSettings& settings = handle.settings;
    const awb_hdrblockweight_Param& weights = handle.tuning.hdrblockweight;
    // Assigning the whole record clears the fields not named here, so it must come before the
    // three writers below. The flags are joined without masks, so each part has to stay within its
    // bits. Method 1 with the short exposure configured and statistics not prescaled gives 1 | 1
    // << 8 | 1 << 4 = 0x111. Prefer state 2 with custom enabled at confidence 256 gives
    // 0x01000102.
    awb1_dbg_hdr_t& record = info.gen1.hdr = {
        .method_flags = handle.hdr_wb_method | scaling_of(settings) << 8 | handle.se_hdr_configured << 4,
        .state_flags = uint32_t{handle.tuning.hdrconfig.output_state} | handle.roi_en << 16,
        .prefer_flags = prefer_state(handle) | settings.custom.enable << 8 | settings.custom.confidence << 16,
        .protected_gain = handle.protected_gain,
        .estimated_gain = handle.estimate.target,
        .target = handle.se.targets.target,
        .target_no_pref_r = handle.se.targets.no_pref.r,
        .target_no_pref_b = handle.se.targets.no_pref.b,
        .total_block_count = handle.total_block_count,
        .start_node = handle.output_nodes.start,
        .stop_node = handle.output_nodes.stop,
        .le_weight_enable = weights.le_enable,
        .le_start_weight = weights.le_start_weight,
        .le_end_weight = weights.le_end_weight,
        .protection_flags = handle.protection_flags,
        .se_light_value = handle.se_light_value(),
        .se_lv_offset = handle.search.se_lv_offset};
    write_lights(handle, record);
    write_matrices(handle.ccm, record);
    write_confidence(handle, record);
}

void backup_for_gen2(const hdrwb_handle_t& handle, awb2_dbg_info_desc_t& fields)
{
    constexpr Narrow copy;
    const awb_hdrblockweight_Param& weights = handle.tuning.hdrblockweight;
    // Starts from zeros, so a field that nothing writes is recorded as 0 and not as leftover
    // memory.
    awb2_dbg_hdr_summary_t summary{};
    awb2_dbg_hdr_results_t& results = summary.results;
    copy_results(handle, results, copy);
    copy(weights.le_enable, results.le_weight_enable);
    copy(weights.le_start_weight, results.le_start_weight);
    copy(weights.le_end_weight, results.le_end_weight);
    copy(prefer_state(handle), results.prefer_state);
    // Translated and not copied, so it stands outside copy_results; restore_from_recording turns
    // it back on its own.
    results.scaling = scaling_of(handle.settings);
    write_matrices(handle.ccm, summary);
    // The results are a reference into the summary, so this has to wait until the matrices and the
    // last result are in.
    fields.put(kDbgHdrSummary, summary);

    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        // A new record for each light, so that nothing of the previous one is carried over.
        awb2_dbg_hdr_light_t record{};
        copy_light(handle, light, record, copy);
        fields.put(nth_field(kDbgHdrLights, light), record);
    }
}

void restore_from_recording(hdrwb_handle_t& handle, const awb_hdr_exif_t& recording)
{
    copy_results(handle, recording.results, Widen());
    // Must follow copy_results, which has just filled output_nodes. The statistics and the long
    // exposure's weights work from nodes.
    handle.nodes = handle.output_nodes;
    handle.no_reliable_light = recording.results.prefer_state == kNoReliableLight;
    // Gives 1 or 0, which scaling_of maps to the same two answers when the handle is written
    // again.
    handle.settings.prescaled = recording.results.scaling == kPrescaled;
    // Spelled out because write_matrices only goes from the handle to a record.
    std::copy(std::begin(recording.le_ccm), std::end(recording.le_ccm), handle.ccm.le);
    std::copy(std::begin(recording.se_ccm), std::end(recording.se_ccm), handle.ccm.se);
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        copy_light(handle, light, recording.lights[light], Widen());
}

} // namespace awb
