// Creates, initialises and destroys a camera's sync state.
#include <memory>

#include "chroma_eq/functions.h"
#include "instance/owned_database.h"
#include "instance/slot.h"
#include "runtime/properties.h"
#include "sync/state.h"
#include "sync/sync.h"

namespace awb {
namespace {

constexpr const char* kInit = "awb_algo_sync_cmn_init";

int32_t property(const char* name)
{
    return property_int(awb_default_property_get, name);
}

/// Leaves the instance with a state as new, or with none when there is no memory.
void renew_state(awb_inst_t& inst)
{
    Owned<awb_sync_state_t>& state = inst.modules.sync;
    // An existing state is rebuilt where it stands, so its address stays the same and no memory is
    // needed. Its database and the otp_copied flag go with it, which makes the next
    // awb_algo_sync_cmn_init open the database and copy the pregains anew.
    if (state) {
        std::destroy_at(state.get());
        std::construct_at(state.get());
        return;
    }
    AWB_LOG(inst.log, "[%d] AWB Sync Create Allocating \n", inst.sensor_index);
    state = make_owned<awb_sync_state_t>();
}

SyncSwitches read_switches()
{
    // The value 1 is shorthand for four kinds of log line. Another value is itself taken as the
    // mask of kinds, so 0 selects none.
    const int32_t level = property("vendor.debug.sync2a.enable");
    return {.sync_dbg_enable = level,
            .sync_dbg_ctrl = level == 1 ? kLogGains | kLogDetails | kLogEntry | kLogInputs : level,
            .sync_print_enable = property("vendor.debug.sync2a.print.enable"),
            .autotest_level = property("vendor.autotesttool.enable"),
            .info_enable = property("vendor.debug.sync2a.info.enable")};
}

void SyncAwbInit(const SyncCamera& camera)
{
    awbsync_core_state_t& core = camera.state.core;
    core.switches = read_switches();
    AWB_LOG(camera.inst.log, "[%s][SyncAwbInit] InstID = %d, bDbgSyncAwb = %d \n", kSyncFrontTag, camera.sensor_index(),
            core.switches.sync_dbg_enable);
    AWB_LOG(camera.inst.log, "[%s][SyncAwbInit] InstID = %d, m_i4AWBSyncDebugCtrl = %d \n", kSyncFrontTag,
            camera.sensor_index(), core.switches.sync_dbg_ctrl);
    core.smooth_hist = {};
    // Makes the next matched frame take its gain at once instead of being limited against gains
    // from before the init.
    core.advpp.advpp_init = false;
    // Unity rather than zero, because relative_change divides by the previous gains.
    core.advpp.prev_master_gain = core.advpp.prev_result_gain = kUnityGain;
}

// Sets the standby switches under the lock. It leaves log_level alone, which awb_algo_sync_create
// reads, and logs sync_scenario, which must be stored before the call.
void init_standby(const SyncCamera& camera)
{
    const auto lock = camera.lock();
    StandbyControl& control = camera.state.standby_control;
    control.mprint_level = property("vendor.debug.awb.standbysync.mprint.enable");
    control.smoothing = control.se_smoothing = control.has_run = false;
    control.geometric_enable = true;

    const Logger& log = camera.inst.log;
    AWB_LOG(log, "[%s][%s][%d] Init Sync Scenario \n", kStandbyTag, kInit, camera.state.core.sync_scenario);
    AWB_LOG(log, "[%s][%s][%d] Init StandbySync \n", kStandbyTag, kInit, camera.sensor_index());
    AWB_LOG(log, "[%s][%s][%d] Update StandbySync Param \n", kStandbyTag, kInit, camera.sensor_index());
    AWB_LOG(log, "[%s][%s][%d] Initparam: SyncOpt=%d, i4radius=%d, i4SmoothSpeed=%d, EnFixMaster=%d \n", kStandbyTag,
            kInit, camera.sensor_index(), control.tuning.SyncOpt, control.tuning.i4radius, control.tuning.i4SmoothSpeed,
            control.fixed_master.EnFixMaster);
}

void open_default_database(const SyncCamera& camera)
{
    // A database that is already there is kept, so a repeated init does not replace it.
    if (camera.state.database)
        return;
    auto database = open_owned_database<AwbSyncModule>({}, 0);
    AWB_LOG(camera.inst.log, "[%s][%s][%d] Standby DBHandler Allocated by Original Method\n", kStandbyTag, kInit,
            camera.sensor_index());
    // The lock is taken only to hand the database over, so opening it does not keep others waiting
    // for the state.
    const auto lock = camera.lock();
    camera.state.database = std::move(database);
}

void copy_pregains_once(const SyncCamera& camera)
{
    const auto lock = camera.lock();
    // A repeated init keeps the gains of the first one, even if the calibration has changed since.
    // A state rebuilt by awb_algo_sync_create is filled again.
    if (camera.state.otp_copied)
        return;
    const awb_cal_illum_t& calibration = camera.inst.calibration;
    camera.state.otp_gain = {calibration.pregain_h, calibration.pregain_m, calibration.pregain_l};
    camera.state.otp_copied = true;
    AWB_LOG(camera.inst.log, "[%d] AWB Sync Set OTP Gain HLM Successfully \n", camera.sensor_index());
}

/// A host need not state the size of this record, but one that it does state must do.
const awb_sync_init_data_t* init_data(ControlInput in)
{
    const bool whole = in.data && (in.size == 0 || in.size >= sizeof(awb_sync_init_in_t));
    return whole ? in.as<awb_sync_init_in_t>().data : nullptr;
}

} // namespace

uint32_t awb_algo_sync_create(uint32_t sensor_index)
{
    awb_inst_t* inst = awb_get_inst(sensor_index);
    // A missing instance is an error only for an index out of range. For a valid index there is
    // nothing to set up, and the result is 0.
    if (!inst)
        return sensor_index < AWB_MAX_SENSORS ? 0 : kSyncNoSuchCamera;

    const auto lock = lock_instance(sensor_index, AWB_MUTEX_MAIN);
    renew_state(*inst);
    awb_sync_state_t* state = inst->modules.sync.get();
    // A failed allocation shows in the log; the result is 0 either way.
    if (!state) {
        AWB_LOG_ALWAYS(inst->log, "[%d] AWB Sync Create Failed to Allocate \n", sensor_index);
        return 0;
    }
    // One flag serves all cameras, so creating any of them clears it until a merge or background
    // sync sets it again.
    sync_globals().awb_sync_done_flag = false;
    // Set here already, because SyncAwbInit reads the full set of switches only later.
    state->core.switches.sync_dbg_enable = property("vendor.debug.sync2a.enable");
    state->standby_control.log_level = property("vendor.debug.awb.standbysync.enable");
    AWB_LOG(inst->log, "[%d] AWB Sync Allocated Successfully and Initialized \n", sensor_index);
    AWB_LOG(inst->log, "[%d] Algo Version is %s \n", sensor_index, chroma_eq_GetModuleVersionString());
    return 0;
}

uint32_t awb_algo_sync_cmn_init(uint32_t sensor_index, ControlInput in)
{
    const auto camera = find_sync_camera(sensor_index);
    // Input that is missing, or that states a size below that of awb_sync_init_in_t, leaves the
    // camera as it was and still returns 0.
    const awb_sync_init_data_t* data = camera ? init_data(in) : nullptr;
    if (!data)
        return 0;

    awbsync_core_state_t& core = camera->state.core;
    core.sync_scenario = data->sync_scenario;
    core.core_word = data->core_word;
    SyncAwbInit(*camera);
    init_standby(*camera);
    open_default_database(*camera);
    copy_pregains_once(*camera);
    core.isp_platform = camera->inst.host.isp_platform;

    const Logger& log = camera->inst.log;
    AWB_LOG(log, "[%d] AWB Sync Set Platform Successfully, Platform: %d \n", sensor_index, core.isp_platform);
    AWB_LOG(log, "[%d] AWB Sync Set Algo Version Successfully, Algo Ver.: %d \n", sensor_index,
            awb_get_handle(sensor_index)->platform);
    AWB_LOG(log, "[%d] AWB Sync Ctrl Initilized Successfully \n", sensor_index);
    return 0;
}

uint32_t awb_algo_sync_destroy(uint32_t sensor_index)
{
    awb_inst_t* inst = awb_get_inst(sensor_index);
    // A second destroy finds no state and returns 0 for a valid index.
    if (!inst || !inst->modules.sync)
        return sensor_index < AWB_MAX_SENSORS ? 0 : kSyncNoSuchCamera;

    const auto lock = lock_instance(sensor_index, AWB_MUTEX_MAIN);
    // Noted before the reset, which destroys the database together with the state.
    const bool had_database = inst->modules.sync->database != nullptr;
    inst->modules.sync.reset();
    if (had_database)
        AWB_LOG(inst->log, "[%d] AWB Sync Deallocated DB Handle \n", sensor_index);
    AWB_LOG(inst->log, "[%d] AWB Sync Deallocated Sync Handle \n", sensor_index);
    return 0;
}

} // namespace awb
