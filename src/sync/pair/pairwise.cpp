/*
 * Turns the gains that two cameras found on their own into a matching pair. The long-exposure pass
 * picks a starting gain per camera, runs the chosen method, blends the result with the slave's
 * free-run gain, applies the preference bias, smooths it over time and writes gain and CCT to the
 * core's pair_output. The short-exposure pass maps the master's short gain to the slave and may
 * blend with the weight that the long pass stored in the core, so it has to come second. The
 * slopes come last, as they are computed from the gains written before.
 */
#include "sync/pair/pairwise.h"

#include <algorithm>

#include "hwstat/hdr_slopes.h"
#include "runtime/fixed_point.h"
#include "sync/methods/advance_pp.h"
#include "sync/methods/cct_mapping.h"
#include "sync/pair/preference.h"
#include "sync/pair/setup.h"
#include "sync/pair/weighting.h"

namespace awb {
namespace {

constexpr const char* kNormal = "awbsync_normal_mode";
constexpr const char* kHdr = "awbsync_hdr_mode";

// Selects the set of gains, the smoothing history and the log wording that the shared helpers use.
enum class Exposure { kLong, kShort };

const char* step_name(Exposure exposure)
{
    return exposure == Exposure::kLong ? kNormal : kHdr;
}

/// What a camera shows. One that has no gain yet is taken to be under D65.
awb_gain_t gain_before_sync(const awbsync_core_state_t& core, Role role, Exposure exposure)
{
    const PairCamera& camera = core.pair_input[role];
    const bool is_long = exposure == Exposure::kLong;
    const awb_gain_t& standby = is_long ? camera.standby().standby_gain : camera.standby().standby_se_gain;
    const awb_gain_t& own = is_long ? camera.standby().free_run_gain : camera.hdr_pick.se_gain;
    // Standby gains, when the pair shows them, take precedence over what the camera found itself,
    // for either exposure.
    const awb_gain_t& gain = core.pair_input.shows_standby_gains() ? standby : own;
    // Green alone decides whether there is a gain: a zero there selects D65, whatever red and blue
    // hold.
    if (gain.g != 0)
        return gain;

    const awb_gain_t& d65 = core.prepared[role].cal.d65_gain;
    AWB_LOG_AT(core.printers, 1, "[%s][%s]%s Zero in %s Gain = (%d,%d,%d), set to D65 Gain (%d,%d,%d)\n", kSyncCoreTag,
               step_name(exposure), role == Role::kMaster ? "Master" : "Slave", is_long ? "Normal" : "SENormal",
               AWB_RGB(gain), AWB_RGB(d65));
    return d65;
}

PerRole<awb_gain_t> gains_before_sync(const awbsync_core_state_t& core, Exposure exposure)
{
    return {gain_before_sync(core, Role::kMaster, exposure), gain_before_sync(core, Role::kSlave, exposure)};
}

// The weight is the synchronised gain's share in percent, and the division truncates. With a
// weight of 70, a synced channel of 1000 and an own channel of 600 give (70000 + 18000) / 100 =
// 880. A weight of 100 keeps the synced gain and 0 the own one.
awb_gain_t blend(const awb_gain_t& synced, const awb_gain_t& own, int32_t weight)
{
    return per_channel(synced, own, [=](int32_t a, int32_t b) { return (weight * a + (100 - weight) * b) / 100; });
}

void log_history(const awbsync_core_state_t& core, const SmoothHistory& history, Exposure exposure)
{
    constexpr const char* kAges[] = {"t-2", "t-1", " t "};
    for (int i = 0; i < 3; ++i) {
        AWB_LOG(
            core.log(kLogGains),
            "[%s][%s] (%s): g_rSyncWBSmoothBuf[%d].R %4d g_rSyncWBSmoothBuf[%d].G %4d g_rSyncWBSmoothBuf[%d].B %4d \n",
            kSyncCoreTag, step_name(exposure), kAges[i], i, history[i].r, i, history[i].g, i, history[i].b);
    }
}

/// The weighted mean of `gain` and the two before it, once there are two.
awb_gain_t smooth(awbsync_core_state_t& core, const awb_gain_t& gain, Exposure exposure)
{
    const awbsync_smooth_Param& tuning = core.prepared.smooth_param;
    const auto& weights = tuning.u4SyncAWBSmoothParam;
    const uint32_t total = weights[0] + weights[1] + weights[2];
    // Returns before the history is touched, so results found while smoothing is off are not
    // recorded. The test of the total keeps weights that are all 0 from producing a mean without a
    // divisor.
    if (tuning.bEnSyncWBSmooth == 0 || total == 0)
        return gain;

    // Long and short exposures have separate histories, as a mean across the two would mix gains
    // of different exposures.
    SmoothHistory& history = exposure == Exposure::kLong ? core.smooth_hist : core.se_smooth_hist;
    // The incoming gain is stored, not the mean that is returned. A result therefore counts in its
    // own run and the next two, and then drops out completely.
    history = {history[1], history[2], gain};
    log_history(core, history, exposure);
    // Red at 0 marks an empty slot. After a reset the first two results pass through as they are,
    // and the third is the first to be averaged.
    if (std::any_of(history.begin(), history.end(), [](const awb_gain_t& past) { return past.r == 0; }))
        return gain;

    // The weights run from the oldest result to the newest. With weights 1, 1 and 2 and a channel
    // that was 500, 520 and now 600, the sum is 2220 and the mean 2220 / 4 = 555.
    const auto mean = [&](uint32_t awb_gain_t::*channel) {
        return div_trunc(weights[0] * history[0].*channel + weights[1] * history[1].*channel +
                             weights[2] * history[2].*channel,
                         total);
    };
    return {mean(&awb_gain_t::r), mean(&awb_gain_t::g), mean(&awb_gain_t::b)};
}

void log_smoothing(const awbsync_core_state_t& core)
{
    const awbsync_smooth_Param& tuning = core.prepared.smooth_param;
    const auto& weights = tuning.u4SyncAWBSmoothParam;
    AWB_LOG(core.log(),
            "[%s][%s] SyncWBsmoothParam: bEnSyncWBSmooth %d u4SyncAWBSmoothParam[0] %4d u4SyncAWBSmoothParam[1] %4d  "
            "u4SyncAWBSmoothParam[2] %4d \n",
            kSyncCoreTag, kNormal, tuning.bEnSyncWBSmooth, weights[0], weights[1], weights[2]);
    AWB_LOG(core.cat_log(), "[%s][%s][CAT][AWB] sensor_idx:%d bEnSyncWBSmooth:%d\n", kSyncCoreTag, kNormal,
            core.sensor_index(), tuning.bEnSyncWBSmooth);
}

// result.gain already includes any blending and preference bias by now; smoothing is the one step
// it lacks.
void log_result(const awbsync_core_state_t& core, Exposure exposure, const PerRole<awb_gain_t>& before,
                const awbsync_method_result_t& result, const awb_gain_t& smoothed)
{
    const Logger log = core.log(kLogGains);
    const char* step = step_name(exposure);
    const bool is_long = exposure == Exposure::kLong;
    AWB_LOG(log,
            is_long ? "[%s][%s] Master Normal AWB Gain: %4d %4d %4d  CCT %d \n"
                    : "[%s][%s] Master HDR SE AWB Gain: %4d %4d %4d  CCT %d \n",
            kSyncCoreTag, step, AWB_RGB(before.master), core.pair_input.master.standby().cct);
    AWB_LOG(log,
            is_long ? "[%s][%s] Slave  Normal AWB Gain: %4d %4d %4d  CCT %d \n"
                    : "[%s][%s] Slave  HDR SE AWB Gain: %4d %4d %4d  CCT %d \n",
            kSyncCoreTag, step, AWB_RGB(before.slave), core.pair_input.slave.standby().cct);
    AWB_LOG(log, "[%s][%s] Method: %d IsFreeRun: %d without Smooth Result Gain (%4d,%4d,%4d) \n", kSyncCoreTag, step,
            core.sync_method, result.is_free_run, AWB_RGB(result.gain));
    AWB_LOG(log, "[%s][%s] Do Smooth %d, After smooth Result Gain (%4d,%4d,%4d) \n", kSyncCoreTag, step,
            core.prepared.smooth_param.bEnSyncWBSmooth, AWB_RGB(smoothed));
}

/// What was found for another preview is no guide for this one.
void follow_display_camera(awbsync_core_state_t& core, bool synced_before)
{
    const uint32_t display = core.pair_input.display_cam;
    const Logger log = core.switch_log();
    // last_display_cam starts as kNoCamera, so the first run takes this branch too. With its
    // history emptied, smooth() needs three new long-exposure results before it averages again.
    if (display != core.last_display_cam) {
        // synced_before only chooses the wording. The line has to be logged before
        // last_display_cam is overwritten, because it names the old camera.
        if (synced_before)
            AWB_LOG(log, "[%s][%s] Preview siwtch from %d -> %d \n", kSyncCoreTag, kNormal, core.last_display_cam,
                    display);
        else
            AWB_LOG(log, "[%s][%s] Init camera = %d \n", kSyncCoreTag, kNormal, display);
        core.advpp.advpp_init = false;
        core.smooth_hist = {};
        core.last_display_cam = display;
    }
    AWB_LOG(log, "[%s][%s] IsSwitch Tag = %d, Now display cam: %d \n", kSyncCoreTag, kNormal, core.pair_input.isSwitch,
            display);
}

void log_inputs(const awbsync_core_state_t& core)
{
    const Logger log = core.log(kLogInputs);
    const awb_sync_pair_input_t& input = core.pair_input;
    AWB_LOG(log, "[%s][%s] DualCam Feature Type is %d, standby mode is %d \n", kSyncCoreTag, kNormal,
            input.feature_type, input.standby_mode);
    AWB_LOG(log, "[%s][%s] Master: %d, Slave: %d, Cam Fov ratio Master(%d), Slave(%d) \n", kSyncCoreTag, kNormal,
            input.master.sensor_index, input.slave.sensor_index, input.master.fov_ratio, input.slave.fov_ratio);
    AWB_LOG(log, "[%s][%s] Master: LV = %d, Slave: LV = %d \n", kSyncCoreTag, kNormal,
            input.master.standby().light_value, input.slave.standby().light_value);
    AWB_LOG(log, "[%s][%s] Master: CCT = %d, Slave: CCT = %d \n", kSyncCoreTag, kNormal, input.master.standby().cct,
            input.slave.standby().cct);
}

awbsync_method_result_t run_method(awbsync_core_state_t& core, const awb_sync_fov_map_t& fov_map,
                                   const PerRole<awb_gain_t>& before)
{
    // The order of the method values matters: those below AWBSYNC_METHOD_CCT_MAPPING go to
    // SyncAwbAdvancePP, and those above it leave the slave with its starting gain, flagged as free
    // run.
    if (core.sync_method < AWBSYNC_METHOD_CCT_MAPPING)
        return SyncAwbAdvancePP(core, fov_map, before);
    if (core.sync_method == AWBSYNC_METHOD_CCT_MAPPING)
        return {SyncAwbCCTMethod(core, before.master)};
    return {before.slave, true};
}

awb_gain_t blend_with_own_gain(const awbsync_core_state_t& core, const awb_gain_t& synced)
{
    const Logger log = core.log(kLogGains);
    // The slave's free-run gain itself is blended in, not before.slave, which may be a standby
    // gain or the D65 substitute.
    const awb_gain_t& own = core.pair_input.slave.standby().free_run_gain;
    const awb_gain_t blended = blend(synced, own, core.sync_weight);
    AWB_LOG(log, "[%s][%s] Sync Weighting = %d \n", kSyncCoreTag, kNormal, core.sync_weight.get());
    AWB_LOG(log, "[%s][%s] Before Blending Sync gain  (%4d,%4d,%4d)\n", kSyncCoreTag, kNormal, AWB_RGB(synced));
    AWB_LOG(log, "[%s][%s] Master FreeRun AWB gain      (%4d,%4d,%4d)\n", kSyncCoreTag, kNormal,
            AWB_RGB(core.pair_input.master.standby().free_run_gain));
    AWB_LOG(log, "[%s][%s] Slave FreeRun AWB gain       (%4d,%4d,%4d)\n", kSyncCoreTag, kNormal, AWB_RGB(own));
    AWB_LOG(log, "[%s][%s] After Blending Sync gain   (%4d,%4d,%4d) \n", kSyncCoreTag, kNormal, AWB_RGB(blended));
    return blended;
}

awb_gain_t blend_with_own_se_gain(const awbsync_core_state_t& core, const awb_gain_t& synced)
{
    const Logger log = core.log(kLogGains);
    // The short-exposure gain that the slave picked for itself. The weight is still the one that
    // awbsync_normal_mode stored for the long exposure.
    const awb_gain_t& own = core.pair_input.slave.hdr_pick.se_gain;
    const awb_gain_t blended = blend(synced, own, core.sync_weight);
    AWB_LOG(log, "[%s][%s] Sync Weighting = %d \n", kSyncCoreTag, kHdr, core.sync_weight.get());
    AWB_LOG(log, "[%s][%s] Before Blending SE Sync gain  (%4d,%4d,%4d)\n", kSyncCoreTag, kHdr, AWB_RGB(synced));
    AWB_LOG(log, "[%s][%s] Master FreeRun AWB SE gain      (%4d,%4d,%4d)\n", kSyncCoreTag, kHdr,
            AWB_RGB(core.pair_input.master.hdr_pick.se_gain));
    AWB_LOG(log, "[%s][%s] Slave FreeRun AWB SE gain       (%4d,%4d,%4d)\n", kSyncCoreTag, kHdr, AWB_RGB(own));
    AWB_LOG(log, "[%s][%s] After Blending SE Sync gain  (%4d,%4d,%4d)\n", kSyncCoreTag, kHdr, AWB_RGB(blended));
    return blended;
}

void write_gains(awbsync_core_state_t& core, const PerRole<awb_gain_t>& gains)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    const uint32_t option = input.master.standby().sync_option;
    // Both conditions are needed. If the method is free run but the master's option is below
    // AWBSYNC_OPTION_FREE_RUN, the gains passed in are written as usual.
    const bool both_run_free = option >= AWBSYNC_OPTION_FREE_RUN && core.sync_method == AWBSYNC_METHOD_FREE_RUN;
    PairOutput& output = core.pair_output;
    for (const Role role : kRoles) {
        const awb_standby_info_t& own = input[role].standby();
        // In free run the gains passed in are ignored, so blending, preference and smoothing have
        // no effect on the output.
        output[role].gain = both_run_free ? own.free_run_gain : gains[role];
        // The || binds before the ?:, so either flag makes each camera report its own CCT.
        // Otherwise both report the master's: with 5000 at the master and 4200 at the slave, both
        // outputs say 5000.
        output[role].cct = both_run_free || input.bg_flag ? own.cct : input.master.standby().cct;
    }

    if (both_run_free)
        AWB_LOG(core.log(), "[%s][%s] FreeRun, SyncOpt = %d AWBSyncMethod = %d \n", kSyncCoreTag, kNormal, option,
                core.sync_method);
    const Logger log = core.log(kLogGains);
    AWB_LOG(log, "[%s][%s] Final Master Output Gain: (%4d,%4d,%4d) \n", kSyncCoreTag, kNormal,
            AWB_RGB(output.master.gain));
    AWB_LOG(log, "[%s][%s] Final Slave Output Gain: (%4d,%4d,%4d) \n", kSyncCoreTag, kNormal,
            AWB_RGB(output.slave.gain));
}

} // namespace

void awbsync_normal_mode(awbsync_core_state_t& core, const PairContext& context)
{
    GetAwbSyncDebugConfig(core);
    // Taken once for the whole run: the method works from these gains, and the master's is also
    // the one written out at the end.
    const PerRole<awb_gain_t> before = gains_before_sync(core, Exposure::kLong);
    // Has to precede run_method() and smooth(), so that the state left from another display camera
    // is reset before they use it.
    follow_display_camera(core, context.synced_before);
    log_inputs(core);

    awbsync_method_result_t sync_result = run_method(core, context.fov_map, before);
    // Kept in the core because both blend helpers read it there, the one below and the one for the
    // short exposure.
    core.sync_weight = sync_weighting(core);
    // The bias follows the blend, so it acts on the slave's own share of the gain as well as on
    // the synchronised one.
    sync_result.gain = with_preference(core, blend_with_own_gain(core, sync_result.gain), context.is_gen2);

    log_smoothing(core);
    // Smoothing comes last, so the history holds blended and biased gains, and a jump in the
    // weight or the bias is evened out too.
    const awb_gain_t smoothed = smooth(core, sync_result.gain, Exposure::kLong);
    log_result(core, Exposure::kLong, before, sync_result, smoothed);
    // before.master is passed instead of the raw input, so a master without a gain is written as
    // D65 unless both run free.
    write_gains(core, {before.master, smoothed});
}

// Applies no preference gain, unlike the long exposure, and does not work out a new weight.
void awbsync_hdr_mode(awbsync_core_state_t& core)
{
    const PerRole<awb_gain_t> before = gains_before_sync(core, Exposure::kShort);
    const awb_gain_t mapped = SyncAwbCCTMethod(core, before.master);
    // Without bg_flag the mapped gain is used in full, whatever the weight says.
    const awb_gain_t se_result = core.pair_input.bg_flag ? blend_with_own_se_gain(core, mapped) : mapped;
    const awb_gain_t smoothed = smooth(core, se_result, Exposure::kShort);
    log_result(core, Exposure::kShort, before, {se_result}, smoothed);

    // These short gains last only if both cameras are in HDR; otherwise awbsync_hdr_slope replaces
    // that of a camera with HDR enabled.
    core.pair_output.master.se_gain = before.master;
    core.pair_output.slave.se_gain = smoothed;
    const Logger log = core.log(kLogGains);
    AWB_LOG(log, "[%s][%s] Final Master SE Output Gain: (%4d,%4d,%4d) \n", kSyncCoreTag, kHdr, AWB_RGB(before.master));
    AWB_LOG(log, "[%s][%s] Final Slave SE Output Gain: (%4d,%4d,%4d) \n", kSyncCoreTag, kHdr, AWB_RGB(smoothed));
}

void awbsync_hdr_slope(awbsync_core_state_t& core)
{
    for (const Role role : kRoles) {
        const PairCamera& camera = core.pair_input[role];
        // A camera without HDR gets no slopes, and its output stays as the earlier steps left it.
        if (!camera.hdr_pick.enabled())
            continue;
        CameraResult& result = core.pair_output[role];
        // se_gain has to be settled here, before the slopes are computed from it. result.gain must
        // already hold what awbsync_normal_mode wrote.
        if (!core.pair_input.both_in_hdr())
            result.se_gain = camera.hdr_pick.se_gain;
        if (camera.hdr_pick.node_span() == 0)
            AWB_LOG_ALWAYS(core.printers, "[Error][%d]HDR  start node = stop node", camera.sensor_index);
        result.slopes = hdr_slopes(result.gain, result.se_gain, camera.hdr_pick.node_span());
    }
}

} // namespace awb
