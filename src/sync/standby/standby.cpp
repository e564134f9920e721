/*
 * Settles the gain that a camera applies while the preview may change cameras. The entry point
 * fills a Run with references to the camera, its control and its record, then settles the long
 * exposure before the short one. Each builds an Exposure over its own gains and flag, and decide
 * picks the gain by fixed master, slave, background pass or master, in that order. What a run
 * leaves in the previous gains, the smoothing flags and the lock point is where the next one
 * starts. Outside standby mode 1 the camera's own gains pass through.
 */
#include "sync/standby/standby.h"

#include "runtime/gain.h"
#include "runtime/properties.h"
#include "sync/standby/smoothing.h"
#include "sync/tags.h"

/// A line that starts with the tag, the name of the exposure's step and the sensor index.
#define STANDBY_LOG(run, exposure, format, ...)                                                                        \
    AWB_LOG((run).log(), format, kStandbyTag, (exposure).step, (run).camera.sensor_index __VA_OPT__(, ) __VA_ARGS__)

namespace awb {
namespace {

// As the default of the property it means unset, so a property of -1 also leaves the tuned option
// alone.
constexpr int32_t kNoDebugOption = -1;

struct Run {
    const StandbyCamera& camera;
    StandbyControl& control;
    awb_standby_info_t& record;
    // Read once per run, so both exposures follow the same decision even if the property changes
    // between them.
    bool fixed_master = false;

    Logger log() const { return camera.printers.at(control.log_level); }
    // The cast turns a negative option into a very large number, so it runs free too.
    bool runs_free() const { return static_cast<uint32_t>(control.tuning.SyncOpt) >= AWBSYNC_OPTION_FREE_RUN; }
    bool switch_pending() const { return record.now_master != record.now_preview && control.has_run; }
};

/// The gains and the memory of the long or of the short exposure.
struct Exposure {
    // The two gains are copies for this run. The references reach into the record and the control,
    // so writing through a const Exposure changes what the next run reads.
    const char* step;
    bool is_short;
    awb_gain_t free_run;
    awb_gain_t synced;
    awb_gain_t& stored; ///< the synchronised gain at the lock point
    awb_gain_t& previous;
    bool& smoothing;
};

int32_t debug_option()
{
    return property_int(awb_default_property_get, "vendor.debug.awb.standbysync.debug", kNoDebugOption);
}

// One failed check replaces the whole gain, not single channels. The later steps cannot tell the
// difference, so a slave then also stores its own gain as the synchronised one.
void replace_missing_sync_gain(const Run& run, Exposure& exposure)
{
    if (has_all_channels(exposure.synced))
        return;
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Sync Gain = %d, set to Normal Gain \n", exposure.synced.g);
    exposure.synced = exposure.free_run;
}

/// Notes which gain the camera was given, and under which light.
void UpdateLockInfo(const Run& run, const Exposure& exposure)
{
    // Both exposures share the one lock point, while the stored gain is each one's own.
    const awb_xy_t lock = run.record.lock_xy = run.record.lock_candidate;
    exposure.stored = exposure.synced;
    AWB_LOG(run.log(), "[%s][%s] Update: (LockX,LockY) = (%d,%d) \n", kStandbyTag, __func__, lock.x, lock.y);
}

awb_gain_t smooth_over_time(const Run& run, const Exposure& exposure, const awb_gain_t& target)
{
    const SmoothStep step =
        TempoarySmooth(run.log(), target, exposure.previous, run.control.tuning, exposure.smoothing);
    // The flag falls on arrival, but the step's gain is still returned. For an unchanged target
    // the next master run then jumps by less than the stop ratio in red and blue.
    if (step.arrived)
        exposure.smoothing = false;
    return step.gain;
}

awb_gain_t smooth_by_distance(const Run& run, const Exposure& exposure, const awb_gain_t& target)
{
    const SmoothStep step =
        GeometricSmooth(run.log(), target, exposure.stored, run.record.current_xy, run.record.lock_xy,
                        run.control.tuning.i4radius, run.control.geometric_enable);
    // Both exposures share this flag: once the long one has arrived, the short one gets its target
    // at once in the same run. exposure.smoothing stays set, so later master runs still pass here
    // and receive the target.
    run.control.geometric_enable = !step.arrived;
    return step.gain;
}

awb_gain_t own_gain(const Run& run, const Exposure& exposure)
{
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Assign Normal AWB Gain");
    return exposure.free_run;
}

awb_gain_t as_slave(const Run& run, const Exposure& exposure)
{
    // This only chooses the log line; both kinds get the same gain.
    const bool offline = run.record.sync_type == 0 || run.record.sync_type == 3;
    STANDBY_LOG(run, exposure,
                offline ? "[%s][%s][%d] Assign AWB Offline Sync Gain" : "[%s][%s][%d] Assign AWB Online Sync Gain");
    UpdateLockInfo(run, exposure);
    // Arms the way back: without it as_master would jump to the camera's own gain when this camera
    // becomes master.
    exposure.smoothing = true;
    return exposure.synced;
}

awb_gain_t as_master(const Run& run, const Exposure& exposure)
{
    if (!exposure.smoothing)
        return own_gain(run, exposure);
    if (run.control.tuning.SyncOpt == AWBSYNC_OPTION_GEOMETRIC) {
        STANDBY_LOG(run, exposure, "[%s][%s][%d] Geometric Smooth mechanism");
        return smooth_by_distance(run, exposure, exposure.free_run);
    }
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Temporal Smooth");
    return smooth_over_time(run, exposure, exposure.free_run);
}

/// The pass after the sync starts from the last frame's gain, so this one leaves that alone.
awb_gain_t before_background_sync(const Run& run, const Exposure& exposure)
{
    STANDBY_LOG(run, exposure,
                exposure.is_short ? "[%s][%s][%d][BG] Assign Normal AWB SE Gain"
                                  : "[%s][%s][%d][BG] Assign Normal AWB Gain to standby output");
    STANDBY_LOG(run, exposure, "[%s][%s][%d][BG] The first time for BG sync standby, need not update previous gain");
    return exposure.free_run;
}

// The same choice as in as_master, but the target is the synchronised gain instead of the camera's
// own.
awb_gain_t after_background_sync(const Run& run, const Exposure& exposure)
{
    if (!exposure.smoothing) {
        STANDBY_LOG(run, exposure,
                    exposure.is_short ? "[%s][%s][%d][BG] Assign Sync AWB SE Gain"
                                      : "[%s][%s][%d][BG] Assign AWB Sync Gain to standby output");
        return exposure.synced;
    }
    if (run.control.tuning.SyncOpt == AWBSYNC_OPTION_GEOMETRIC) {
        STANDBY_LOG(run, exposure, "[%s][%s][%d][BG] Geometric Smooth mechanism");
        return smooth_by_distance(run, exposure, exposure.synced);
    }
    STANDBY_LOG(run, exposure, "[%s][%s][%d][BG] Temporal Smooth");
    return smooth_over_time(run, exposure, exposure.synced);
}

awb_gain_t with_fixed_master(const Run& run, const Exposure& exposure)
{
    const uint32_t self = run.camera.sensor_index;
    if (run.control.fixed_master.fix_master_self != 0) {
        STANDBY_LOG(run, exposure, "[%s][%s][%d] Fix Master mode. Current camera(%d) is Master \n", self);
        return own_gain(run, exposure);
    }

    STANDBY_LOG(run, exposure, "[%s][%s][%d] Fix Master mode. Current camera(%d) is Slave \n", self);
    awb_gain_t gain{};
    // In the first run the camera starts from its own gain, which decide keeps as previous, so the
    // next run moves from there toward the synchronised gain.
    if (run.control.has_run) {
        STANDBY_LOG(run, exposure, "[%s][%s][%d] Update Xr Yr coordinate info");
        UpdateLockInfo(run, exposure);
        gain = smooth_over_time(run, exposure, exposure.synced);
    } else {
        gain = own_gain(run, exposure);
    }
    // Set after the smoothing, which may have cleared it: a fixed slave has to smooth back when it
    // becomes master.
    exposure.smoothing = true;
    return gain;
}

/// The gain to apply, which the next run also starts from.
awb_gain_t decide(const Run& run, const Exposure& exposure)
{
    // The order matters. A fixed master overrides now_master, and a slave is settled before the
    // background pass is looked at, so the pass only counts for a master.
    if (run.fixed_master)
        return exposure.previous = with_fixed_master(run, exposure);
    if (run.record.now_master != run.camera.sensor_index)
        return exposure.previous = as_slave(run, exposure);
    if (run.camera.background == BackgroundPass::kBeforeSync)
        return before_background_sync(run, exposure);
    if (run.camera.background == BackgroundPass::kAfterSync)
        return exposure.previous = after_background_sync(run, exposure);
    return exposure.previous = as_master(run, exposure);
}

void log_situation(const Run& run, const Exposure& exposure)
{
    const awb_standby_info_t& record = run.record;
    STANDBY_LOG(run, exposure, "[%s][%s][%d] SyncInit      = %d \n", run.control.has_run);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] ZoomRatio     = %d \n", record.zoom_ratio);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] 3ASync ON/OFF = %d \n", record.sync_3a_on);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Now SensorID  = %d \n", run.camera.sensor_index);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Now Master    = %d \n", record.now_master);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Now Preiview  = %d \n", record.now_preview);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Lst Preiview  = %d \n", run.control.last_master);
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Smoothflag    = %d \n", exposure.smoothing);
}

// The pending switch affects only this log line: decide goes by now_master and does not look at
// it.
void log_pending_switch(const Run& run, const Exposure& exposure, int32_t level)
{
    AWB_LOG_AT(run.camera.printers, run.switch_pending() ? level : 0,
               "[%s][%s][%d] StandbyCtrl do not match AWBSync, keep last \n", kStandbyTag, exposure.step,
               run.camera.sensor_index);
}

void log_outcome(const Run& run, const Exposure& exposure, const awb_gain_t& gain)
{
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Output FreeRun Gain:     R(%d), G(%d), B(%d)\n",
                AWB_RGB(exposure.free_run));
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Output StandbySync Gain: R(%d), G(%d), B(%d)\n", AWB_RGB(gain));
    STANDBY_LOG(run, exposure, "[%s][%s][%d] Final Apply Gain:        R(%d), G(%d), B(%d)\n", AWB_RGB(gain));
}

void log_platform(const Run& run)
{
    if (const char* name = run.camera.format.name())
        AWB_LOG(run.log(), "[%s][Platform] Platform is %s \n", kStandbyTag, name);
}

void choose_option(const Run& run, const Exposure& exposure)
{
    // A reference into the tuning, so a forced option is seen by runs_free and the smoothing that
    // follow. The autotest line below still shows the option from before.
    int32_t& option = run.control.tuning.SyncOpt;
    const int32_t forced = debug_option();
    STANDBY_LOG(run, exposure, "[%s][%s][%d] dbgOpt        = %d \n", forced);
    if (!exposure.is_short) {
        AWB_LOG_AT(run.camera.printers, property_int(awb_default_property_get, "vendor.autotesttool.enable"),
                   "[%s][%d][CAT][AWB] sensor_idx:%d Standby_SyncOpt:%d \n", kStandbyTag, run.camera.sensor_index,
                   run.camera.sensor_index, option);
    }
    if (forced != kNoDebugOption)
        option = forced;
}

void settle_long_exposure(const Run& run)
{
    awb_standby_info_t& record = run.record;
    Exposure exposure{.step = "standby_algo_normal_mode",
                      .is_short = false,
                      .free_run = record.free_run_gain,
                      .synced = record.synced_gain,
                      .stored = record.stored_sync_gain,
                      .previous = record.previous_standby_gain,
                      .smoothing = run.control.smoothing};
    replace_missing_sync_gain(run, exposure);
    // Has to come before sync_option is noted and runs_free is asked, since both read the option
    // it may replace.
    choose_option(run, exposure);
    record.sync_option = run.control.tuning.SyncOpt;
    // Free run sets only standby_gain here; the applied gains, the previous gain and the smoothing
    // flag keep what the last run left.
    if (run.runs_free()) {
        record.standby_gain = exposure.free_run;
        return;
    }

    log_situation(run, exposure);
    log_pending_switch(run, exposure, run.control.log_level);
    const awb_gain_t gain = decide(run, exposure);
    record.standby_gain = record.apply_gain = record.final_apply_gain = record.final_gain_copy = gain;
    log_outcome(run, exposure, gain);
}

void standby_algo_hdr_mode(const Run& run, const HdrPick& pick)
{
    awb_standby_info_t& record = run.record;
    Exposure exposure{.step = __func__,
                      .is_short = true,
                      .free_run = pick.se_gain,
                      .synced = read_se_gain(run.camera.format, record.isp_synced, record.synced_se_gain),
                      .stored = record.stored_se_sync_gain,
                      .previous = record.previous_se_gain,
                      .smoothing = run.control.se_smoothing};
    choose_option(run, exposure);
    replace_missing_sync_gain(run, exposure);
    if (run.runs_free()) {
        record.standby_se_gain = exposure.free_run;
        return;
    }

    log_pending_switch(run, exposure, run.control.mprint_level);
    const awb_gain_t gain = decide(run, exposure);
    record.standby_se_gain = record.se_standby_gain_copy = gain;
    log_outcome(run, exposure, gain);
}

void settle_short_exposure(const Run& run)
{
    log_platform(run);
    const HdrPick pick = pick_hdr(run.camera.format, run.record);
    if (!pick.enabled())
        return;
    standby_algo_hdr_mode(run, pick);
    // Equal nodes are only reported; the registers are written either way, as they are after a
    // free run.
    if (pick.node_span() == 0)
        AWB_LOG_ALWAYS(run.camera.printers, "[Error][%d]Standby HDR  start node = stop node", run.camera.sensor_index);
    write_standby_registers(run.camera.format, pick, run.record);
}

void pass_own_gains(IspFormat format, StandbyControl& control, awb_standby_info_t& record)
{
    // The previous gains follow along, so a later standby run moves on from the last own gain
    // rather than from an older standby one.
    record.previous_standby_gain = record.standby_gain = record.free_run_gain;
    record.previous_se_gain = record.standby_se_gain = read_se_gain(format, record.isp_standby, record.ccm.se_gain);
    control.smoothing = control.se_smoothing = false;
}

} // namespace

bool fixed_master_forced()
{
    return property_int(awb_default_property_get, "vendor.debug.syncawb.master") == 1;
}

void standby_algo_normal_mode(const StandbyCamera& camera, StandbyControl& control, awb_standby_info_t& record)
{
    if (record.standby_mode == 1) {
        const Run run{camera, control, record, fixed_master_forced() || control.fixed_master.EnFixMaster != 0};
        // Still logs at the level of the last run, as the new one is read just after.
        log_platform(run);
        control.log_level = property_int(awb_default_property_get, "vendor.debug.awb.standbysync.enable");
        settle_long_exposure(run);
        settle_short_exposure(run);
        // Only after both exposures: until here they see the master of the last run, and in a
        // first run has_run must read false for the long and the short one alike.
        control.last_master = record.now_master;
        control.has_run = true;
    } else {
        pass_own_gains(camera.format, control, record);
    }
    control.standby_out_gain = record.standby_gain;
}

} // namespace awb
