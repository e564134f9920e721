// One camera's sync of one frame, on the records that the host shares between its cameras.
#include <algorithm>
#include <iterator>
#include <span>

#include "chroma_eq/results.h"
#include "instance/slot.h"
#include "sync/core_run.h"
#include "sync/state.h"
#include "sync/sync.h"

namespace awb {
namespace {

/// Brings the host's record up to date. What the host sets and the lock that standby sync remembers stay as they are.
void take_frame(const awb_standby_info_t& frame, awb_standby_info_t& host)
{
    // The fields are copied one by one because assigning the whole record would overwrite what
    // belongs to the host, such as sync_3a_on, which awb_algo_sync_main reads afterwards. A new
    // per-frame field reaches the host only if it is added here.
    host.apply_gain = frame.apply_gain;
    host.output_gain = frame.output_gain;
    host.output_cct = frame.output_cct;
    host.raw_pregain = frame.raw_pregain;
    host.final_apply_gain = frame.final_apply_gain;
    host.light_value = frame.light_value;
    host.cct = frame.cct;
    std::copy(std::begin(frame.light_prob_p0), std::end(frame.light_prob_p0), host.light_prob_p0);
    std::copy(std::begin(frame.light_prob), std::end(frame.light_prob), host.light_prob);
    host.free_run_gain = frame.free_run_gain;
    host.prediction_state = frame.prediction_state;
    host.current_xy = frame.current_xy;
    host.isp_current = frame.isp_current;
    host.ccm = frame.ccm;

    host.sync_option = frame.sync_option;
    host.standby_gain = frame.standby_gain;
    host.previous_standby_gain = frame.previous_standby_gain;
    host.standby_se_gain = frame.standby_se_gain;
    host.previous_se_gain = frame.previous_se_gain;
    host.isp_standby = frame.isp_standby;

    host.synced_gain = frame.synced_gain;
    host.synced_gain_copy = frame.synced_gain_copy;
    host.synced_cct = frame.synced_cct;
    host.synced_se_gain = frame.ccm.se_gain;
    host.isp_synced = frame.isp_synced;
    host.lock_candidate = frame.lock_candidate;
    host.now_preview = frame.now_preview;
}

/// The camera that this one follows in the background, if any. The caller holds the lock.
std::optional<uint32_t> background_camera(const SyncCamera& camera)
{
    const auto index = static_cast<uint32_t>(camera.state.bg_cam);
    return camera.state.bg_enable && index != camera.sensor_index() ? std::optional(index) : std::nullopt;
}

/// The caller holds the lock.
void run_standby(const SyncCamera& camera, awb_standby_info_t& host, BackgroundPass pass)
{
    const StandbyCamera standby{camera.sensor_index(), camera.inst.log, camera.format(),
                                background_camera(camera) ? pass : BackgroundPass::kNone};
    standby_algo_normal_mode(standby, camera.state.standby_control, host);
    // The host's record is the working copy. Storing it back lets awb_sync_update_ccm and publish
    // see the result of this run.
    camera.state.standby = host;
}

// Turns the decoded le matrix into floats with 512 as 1.0, so -256 becomes -0.5. It reads the
// record that run_standby has just stored and must therefore come after it. The caller holds the
// lock.
void awb_sync_update_ccm(awb_sync_state_t& state)
{
    const Matrix3 matrix = decode_ccm(state.standby.ccm.matrices.le);
    std::transform(matrix.begin(), matrix.end(), state.ccm_float.begin(),
                   [](int32_t value) { return static_cast<float>(value) / float{AWB_GAIN_UNIT}; });
}

/// The caller holds the lock.
awb_sync_cam_block_t& publish(const SyncCamera& camera, awb_sync_shared_in_t& shared)
{
    const awb_sync_state_t& state = camera.state;
    awb_sync_cam_block_t& block = shared.cams[camera.sensor_index()];
    block.standby = state.standby;
    block.isz_ratio = state.standby.isz_ratio;
    shared.windows[camera.sensor_index()] = state.stat_window;
    // There is one zoom ratio for all cameras, so the camera published last sets it. Both sync
    // paths publish the calling camera first, which leaves the other camera's ratio.
    shared.zoom_ratio = state.standby.zoom_ratio;
    return block;
}

void publish_calling(const SyncCamera& camera, const awb_sync_main_in_t& in)
{
    const auto lock = camera.lock();
    // The state may be a frame ahead by now.
    const awb_standby_info_t record = *in.standby;
    // The host's record replaces only the standby part of the block; isz_ratio and the window
    // still come from the state. It was copied beforehand so that publish cannot change it, should
    // in.standby point into the shared blocks.
    publish(camera, *in.shared_in).standby = record;
    in.shared_in->current_cam = camera.sensor_index();
}

void publish_other(const SyncCamera& camera, awb_sync_shared_in_t& shared)
{
    // publish_calling has released the calling camera's lock by now, so this path holds one
    // camera's lock at a time.
    const auto lock = camera.lock();
    const FloatMatrix& ccm = camera.state.ccm_float;
    std::copy(ccm.begin(), ccm.end(), publish(camera, shared).ccm);
}

// A fixed master, forced or enabled, overrides master_cam. Its number comes from the globals, or
// is display_cam where the globals name none. The result can therefore differ from the host's
// master.
std::optional<SyncCamera> choose_sync_master(const awb_sync_shared_in_t& shared)
{
    const SyncGlobals& globals = sync_globals();
    if (!fixed_master_forced() && !globals.awb_sync_fix_master_en)
        return find_sync_camera(shared.master_cam);
    const uint32_t fixed = globals.awb_sync_fix_master_cam;
    return find_sync_camera(fixed == SyncGlobals::kNoFixedMaster ? shared.display_cam : fixed);
}

/// Hands the camera's entry of the shared output to its standby sync, with `role_cam` as master and preview.
void copy_back(uint32_t sensor_index, const awb_sync_main_in_t& in, int32_t cct, uint32_t role_cam)
{
    // Follows run_sync_core, whose results it reads from the shared output, and precedes
    // run_standby, which works on the record filled here.
    const awb_sync_shared_in_t& shared = *in.shared_in;
    const awb_sync_shared_out_t& result = *in.shared_out;
    awb_standby_info_t& host = *in.standby;
    host.synced_gain = host.synced_gain_copy = result.cams[sensor_index].gain;
    host.synced_se_gain = result.se_gain;
    host.isp_synced = head_of(result.isp[sensor_index]);
    std::fill(std::begin(host.zero0), std::end(host.zero0), 0);
    std::fill(std::begin(host.zero1), std::end(host.zero1), 0);
    host.lock_candidate = shared.cams[sensor_index].standby.current_xy;
    host.sync_type = shared.sync_type;
    host.cct = host.output_cct = host.synced_cct = cct;
    host.preview_cam = host.now_master = host.now_preview = role_cam;
    host.ccm.matrices = shared.matrices;
}

Logger standby_log(const SyncCamera& camera)
{
    return camera.inst.log.at(camera.state.standby_control.log_level);
}

/// Synchronises a slave to the host's master.
void merge_sync(const SyncCamera& camera, const awb_sync_main_in_t& in)
{
    awb_sync_shared_in_t& shared = *in.shared_in;
    const auto host_master = find_sync_camera(shared.master_cam);
    if (!host_master)
        return;
    publish_calling(camera, in);
    publish_other(*host_master, shared);
    const auto master = choose_sync_master(shared);
    if (!master)
        return;

    // The host's count is cut to AWB_MAX_SENSORS so that a larger one is not followed. The core
    // runs for the calling camera only, and not if that is the chosen master: with a list of 0 and
    // 2 and master 0, a call for camera 2 skips entry 0 and runs at entry 2.
    for (const uint32_t listed : std::span(shared.cam_list, std::min<uint32_t>(shared.cam_count, AWB_MAX_SENSORS))) {
        if (listed == camera.sensor_index() && listed != master->sensor_index())
            run_sync_core(*master, camera, in, SyncKind::kMerge);
    }
    sync_globals().awb_sync_done_flag = true;
    AWB_LOG(standby_log(camera), "[%s]Merge Sync [Sync Algo] Done!\n", kStandbyTag);

    // Colour temperature and role come from the host's master, even when a fixed master was chosen
    // for the core.
    copy_back(camera.sensor_index(), in, shared.cams[host_master->sensor_index()].standby.cct,
              host_master->sensor_index());
    AWB_LOG(standby_log(camera), "[%s]Update Master CCT to Slave CCT Info Done!\n", kStandbyTag);

    const auto lock = camera.lock();
    awb_standby_info_t& host = *in.standby;
    // This is the second standby run of the call. The first, in awb_algo_sync_main, saw the record
    // before copy_back put the synchronised values into it.
    run_standby(camera, host, BackgroundPass::kBeforeSync);
    // The state was stored inside run_standby, so these two copies go into the host's record only.
    host.ccm.standby_gain_copy = host.standby_gain;
    host.ccm.se_gain_copy = host.standby_se_gain;
    AWB_LOG(standby_log(camera), "[%s]Merge Sync Slave [Standby Algo] Update Done!\n", kStandbyTag);
}

/// Synchronises the host's master to a camera in the background, which takes the master's role for that.
uint32_t background_sync(const SyncCamera& camera, uint32_t bg_cam, const awb_sync_main_in_t& in)
{
    awb_sync_shared_in_t& shared = *in.shared_in;
    AWB_LOG(standby_log(camera),
            "[%s][%d] Background Sync [Sync Algo] Start! BG cam(%d), master id from mgr(%d, %d, %d)\n", kStandbyTag,
            camera.sensor_index(), bg_cam, shared.master_cam, in.standby->preview_cam, in.standby->now_master);
    // A camera without an instance is an error, but one that find_sync_camera does not return ends
    // the call quietly with 0.
    if (!awb_get_inst(bg_cam)) {
        AWB_LOG_ALWAYS(camera.inst.log, "[%s][%d] Background cam(%d) handle is NULL", kSyncFrontTag,
                       camera.sensor_index(), bg_cam);
        return kSyncNoSuchCamera;
    }
    const auto background = find_sync_camera(bg_cam);
    if (!background)
        return 0;
    publish_calling(camera, in);
    // choose_sync_master reads this field, so it must be set first. The change stays in the host's
    // shared record after the call.
    shared.master_cam = bg_cam;
    publish_other(*background, shared);
    const auto master = choose_sync_master(shared);
    if (!master)
        return 0;

    run_sync_core(*master, camera, in, SyncKind::kBackground);
    sync_globals().awb_sync_done_flag = true;
    AWB_LOG(standby_log(camera), "[%s] Background Sync [Sync Algo] Done!\n", kStandbyTag);

    // The calling camera stays master and preview for the host, and takes the colour temperature
    // of its own output entry.
    copy_back(camera.sensor_index(), in, in.shared_out->cams[camera.sensor_index()].cct, camera.sensor_index());
    const auto lock = camera.lock();
    run_standby(camera, *in.standby, BackgroundPass::kAfterSync);
    AWB_LOG(standby_log(camera), "[%s] Background Sync [Standby Algo] Update Done!\n", kStandbyTag);
    return 0;
}

} // namespace

// Updates the host's record by standby sync, then synchronises by role. With master_cam 0, a call
// for camera 1 goes to merge_sync; a call for camera 0 goes to background_sync if it follows a
// background camera, and otherwise ends after the standby run.
uint32_t awb_algo_sync_main(uint32_t sensor_index, ControlInput input)
{
    const auto in = input.whole_addresses(kOnlyAddresses<awb_sync_main_in_t>).zero_extended<awb_sync_main_in_t>();
    if (!in.shared_in || !in.shared_out || !in.standby)
        return E_LIBAWB_INVALID_PARAM;
    const auto camera = find_sync_camera(sensor_index);
    if (!camera)
        return 0;

    auto lock = camera->lock();
    take_frame(camera->state.standby, *in.standby);
    run_standby(*camera, *in.standby, BackgroundPass::kBeforeSync);
    awb_sync_update_ccm(camera->state);
    const std::optional<uint32_t> bg_cam = background_camera(*camera);
    // merge_sync and background_sync lock cameras themselves, so this lock is given up before
    // either is called. The background camera was read while it was still held.
    lock.unlock();

    if (in.standby->sync_3a_on != 1)
        return 0;
    if (in.shared_in->master_cam != sensor_index)
        merge_sync(*camera, in);
    else if (bg_cam)
        return background_sync(*camera, *bg_cam, in);
    return 0;
}

} // namespace awb
