// The map assist's part of the first generation's debug record.
#include "assists/map/handle.h"

namespace awb {
namespace {

// Packs the switches into one word: the box switches from bit 8 on, and the scene classes from bit
// 12 on in steps of five bits. Nothing is masked, so a value wider than its field would run into
// the next one. The classes leave room for four boxes, as 12 + 5 * 4 = 32.
uint32_t feature_flags(const awb_ma_tuning_t& tuning)
{
    const auto at_bit = [](uint32_t value, int32_t bit) { return value << bit; };
    uint32_t flags = tuning.config.enable | at_bit(tuning.exposure_mask.enable, 4) | at_bit(tuning.special.enable, 5) |
                     at_bit(tuning.special.enable, 6) | at_bit(tuning.window.enable, 7);
    for (int32_t i = 0; i < AWB_MA_FEATURE_BOXES; ++i) {
        const awb_ma_feature_box_t& box = tuning.feature_boxes[i];
        flags |= at_bit(box.enable, 8 + i) | at_bit(box.scene_class, 12 + 5 * i);
    }
    return flags;
}

// Needs only the host's enable, not an active assist, so the numbers may be left from an earlier
// pass.
void log_tallies(const moonast_handle_t& handle, const char* name)
{
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        const LightTally& terms = handle.pass.lights[light];
        AWB_LOG(handle.log(), "[%d][%s] light:%d, eqv_w:%d w0:%d w1:%d w3:%d w4:%d w0_4:%d\n", handle.sensor_index,
                name, light, terms.final.value(), terms.confidence.value(), terms.light.value(), terms.window.value(),
                terms.exposure.value(), terms.combined.value());
    }
    AWB_LOG(handle.log(), "[%d][%s] total valid count:%d, expo_mask:(%d, %d)\n", handle.sensor_index, name,
            handle.pass.moved_blocks, handle.exposure.count, handle.exposure.lv_weight);
    const ConfidenceTally& tally = handle.tally;
    AWB_LOG(handle.log(), "[%d][%s] eqv_c c1_gluma:%d(%d) c2_var:%d(%d) c3_dist:%d(%d) c4_nn:%d(%d)\n",
            handle.sensor_index, name, tally.c1_gluma.value(), tally.green.value(), tally.c2_var.value(),
            tally.variance.value(), tally.c3_dist.value(), tally.distance.value(), tally.nn_light_weight,
            tally.eqv_light_weight);
}

void write_result(const moonast_handle_t& handle, awb1_dbg_map_assist_t& record)
{
    const moonast_calib_t& calib = handle.calib;
    // The handle's gains are without the calibration gain. Both the smoothed gain and the target
    // go through this one conversion, so that they can be compared in the record.
    const auto calibrated = [&](const awb_gain_t& gain) {
        return awb_gain_norm_min(awb_gain_mul(gain, calib.calibration_gain), calib.chip.gain_unit, calib.chip.gain_max);
    };
    record.gain = calibrated(handle.nn_info.gain);
    record.point = handle.nn_info.point;
    record.confidence = handle.nn_info.confidence;
    record.light = handle.nn_info.light;
    // Taken from the run's copy of the map. The host's thread may rewrite input.posted at any
    // time, and no lock is taken here.
    const awb_gain_t target = calibrated(handle.map.nn_info_target.gain);
    record.target_gain = {target.r, target.b};
    record.target_confidence = handle.map.nn_info_target.confidence;
    record.feature_flags = feature_flags(handle.tuning());
}

// Puts each confidence beside the measured mean it is logged with, so that a rating can be checked
// against its input.
void write_confidences(const ConfidenceTally& tally, awb1_dbg_map_assist_t& record)
{
    record.c1_gluma = tally.c1_gluma.value();
    record.mean_green = tally.green.value();
    record.c2_var = tally.c2_var.value();
    record.mean_variance = tally.variance.value();
    record.c3_dist = tally.c3_dist.value();
    record.mean_distance = tally.distance.value();
    record.nn_light_weight = tally.nn_light_weight;
    record.eqv_light_weight = tally.eqv_light_weight;
}

void write_pass(const moonast_handle_t& handle, awb1_dbg_map_assist_t& record,
                const PerLight<int32_t>& light_probability)
{
    int32_t weight_sum = 0;
    // The record's rows start at AWB_LIGHT_T, hence the subtraction in the row index. log_tallies
    // starts at light 0 instead.
    for (int32_t light = AWB_LIGHT_T; light < AWB_LIGHT_NUM; ++light) {
        const LightTally& terms = handle.pass.lights[light];
        // Uses the sum of the final weights, not their mean, so that a light counts by how many
        // blocks were moved into it.
        weight_sum += static_cast<int32_t>(terms.final.sum()) * light_probability[light];
        awb_dbg_ma_light_t& row = record.lights[light - AWB_LIGHT_T];
        row.final_weight = terms.final.value();
        row.confidence = terms.confidence.value();
        row.light_weight = terms.light.value();
        row.window_weight = terms.window.value();
        row.exposure_weight = terms.exposure.value();
    }
    const int32_t blocks = handle.block_count();
    // The 100 takes out the percent of the probabilities, and `blocks` makes the result a mean
    // over the grid. On 100 blocks, a sum of 3200 in one light at 100 percent gives 32.
    record.overall_weight = div_trunc(blocks / 2 + weight_sum, 100 * blocks);
    record.moved_percent = awb_div_round(100 * handle.pass.moved_blocks, blocks);
    record.badly_exposed_blocks = handle.exposure.count;
    // These are the weights that the last call of moonast_get_light_eqv_weight stored, so that
    // call must come first.
    std::copy(handle.eqv_w.begin(), handle.eqv_w.end(), record.eqv_w);
}

} // namespace

void ma_cal_dbginfo(uint32_t sensor_index, awb1_dbg_map_assist_t& record, const PerLight<int32_t>& light_probability)
{
    const moonast_handle_t* handle = moonast_get_handle(sensor_index);
    if (!handle)
        return;
    if (handle->input.ma_enable)
        log_tallies(*handle, __func__);
    // The assignment clears the rest of the record. An assist that does not act thus still reports
    // its version and header, with no values from an earlier frame.
    record = {.version = static_cast<uint32_t>(handle->tuning().version), .header = handle->nvram.header};
    if (!handle->active())
        return;
    write_result(*handle, record);
    write_confidences(handle->tally, record);
    write_pass(*handle, record, light_probability);
}

} // namespace awb
