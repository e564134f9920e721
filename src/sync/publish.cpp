// What a camera's own white balance leaves for the sync.
#include <algorithm>
#include <iterator>

#include "sync/state.h"
#include "sync/sync.h"

namespace awb {
namespace {

/// Until a sync says otherwise, the camera's own gain is also its synchronised one.
void write_own_result(awb_standby_info_t& record, const awb_gain_t& preview_gain, const SyncSeed& own)
{
    // The preview gain goes only to these two fields, and the camera's own gain to the rest. This
    // also replaces an earlier sync's result, so a sync has to write its own after the publish.
    record.apply_gain = record.output_gain = preview_gain;
    record.free_run_gain = record.final_apply_gain = record.synced_gain = record.synced_gain_copy = own.gain;
    record.cct = record.output_cct = record.synced_cct = own.cct;
    record.raw_pregain = own.raw_pregain;
    record.light_value = own.light_value;
}

} // namespace

void awb_sync_set_stat_window(uint32_t sensor_index, const awb_sync_stat_window_t& window)
{
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_MAIN);
    if (const auto camera = find_sync_camera(sensor_index))
        camera->state.stat_window = window;
}

void awb_sync_seed(uint32_t sensor_index, const SyncSeed& seed)
{
    // Held to the end, so the test for an existing value and the write that follows act as one
    // step.
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_MAIN);
    const auto camera = find_sync_camera(sensor_index);
    if (!camera)
        return;

    awb_standby_info_t& record = camera->state.standby;
    // A nonzero green marks the record as filled. write_own_result sets this field, so a seed that
    // comes after a publish or another seed does not overwrite it.
    if (record.synced_gain_copy.g != 0) {
        AWB_LOG(camera->inst.log,
                "[%d] Donnot write init info to standby buffer since already have value (%d/%d/%d) \n", sensor_index,
                AWB_RGB(record.synced_gain_copy));
        return;
    }
    AWB_LOG(camera->inst.log, "[%d] Write init info to standby buffer \n", sensor_index);
    // A seed carries no separate preview gain, so its one gain serves for both.
    write_own_result(record, seed.gain, seed);
    record.prediction_state = static_cast<uint32_t>(ReliableMode::kNotReliable);
    record.ccm.se_gain_copy = record.ccm.standby_gain_copy = kUnityGain;
}

void awb_sync_publish(uint32_t sensor_index, const SyncFrame& frame, const awb_main_input_t& input,
                      const awb_output_t& output)
{
    const auto lock = lock_instance(sensor_index, AWB_MUTEX_MAIN);
    const auto camera = find_sync_camera(sensor_index);
    if (!camera)
        return;

    awb_standby_info_t& record = camera->state.standby;
    write_own_result(record, output.pv_awb_gain, {frame.awb_gain, frame.raw_pregain, frame.cct, frame.light_value});
    record.prediction_state = frame.prediction_state;
    record.current_xy = record.lock_candidate = frame.white_point;
    record.now_preview = record.preview_cam;

    // Without probabilities an empty set is copied, so those of the previous frame do not linger.
    const awb_light_prob_t lights = frame.light_prob ? *frame.light_prob : awb_light_prob_t{};
    std::copy(std::begin(lights.p0), std::end(lights.p0), record.light_prob_p0);
    std::copy(std::begin(lights.p), std::end(lights.p), record.light_prob);

    // Until a sync changes them, all three records start from the same output.
    record.isp_current = record.isp_synced = record.isp_standby = head_of(output.private_info[0]);
    // Assigns the whole struct, so a member that is not named here returns to its default.
    record.ccm = {.matrices = input.ccm,
                  .se_gain = frame.se_gain,
                  .se_gain_copy = frame.se_gain,
                  .standby_gain_copy = frame.awb_gain};
}

} // namespace awb
