// What the host sets and asks between frames: tuning, colour matrices, background sync and debug values.
#include "chroma_eq/debug.h"
#include "chroma_eq/debug_info.h"
#include "dbaccessor/compact_date.h"
#include "instance/owned_database.h"
#include "sync/state.h"
#include "sync/sync.h"

/// The first three values of most lines.
#define FEATURE_PREFIX(camera) kSyncFrontTag, "awb_sync_feature_ctrl", (camera).sensor_index()

namespace awb {
namespace {

/// Hosts pass sizes as signed numbers, and a negative one stands for no data.
ControlInput without_negative_size(ControlInput in)
{
    return {in.data, static_cast<int32_t>(in.size) < 0 ? 0 : in.size};
}

void awb_sync_update_db_parameter(const SyncCamera& camera)
{
    const auto lock = camera.lock();
    awb_sync_state_t& state = camera.state;
    const awbsync_db_paramMap* map = state.param_map();
    const bool ready = map && map->ids[kParamId] >= 1 && state.groups.normal;
    AWB_LOG(camera.inst.log, "[%s][%s][%d] DB is ready (%d) \n", kSyncFrontTag, __func__, camera.sensor_index(), ready);
    if (!ready)
        return;

    state.tuning = *state.groups.normal;
    state.standby_control.tuning = state.tuning.standbysync;
    state.standby_control.fixed_master = state.tuning.syncinfo;
    sync_globals().awb_sync_fix_master_en = state.tuning.syncinfo.EnFixMaster != 0;
    if (state.tuning.syncinfo.fix_master_self != 0)
        sync_globals().awb_sync_fix_master_cam = camera.sensor_index();
}

void load_group(const SyncCamera& camera, const awb_sync_param_key_t& key)
{
    const awbsync_db_paramMap wanted{
        .keys = {key.custom, key.project, key.sensor, key.action, key.sensor_mode, key.app, key.camera_module}};
    {
        const auto lock = camera.lock();
        AWB_LOG(camera.inst.log, "[%s][%s][%d] AWBSync load DB lock\n", FEATURE_PREFIX(camera));
        awbsync_db_loadData(camera.state.database.get(), &wanted, &camera.state.groups);
    }
    AWB_LOG(camera.inst.log, "[%s][%s][%d] AWBSync load DB unlock\n", FEATURE_PREFIX(camera));
}

void select_tuning(const SyncCamera& camera, ControlInput in)
{
    if (!in.data || in.size == 0)
        return;
    load_group(camera, in.zero_extended<awb_sync_param_key_t>());

    const Logger& log = camera.inst.log;
    const awbsync_db_paramMap* map = camera.state.param_map();
    if (!map) {
        AWB_LOG(log, "[%s][%s][%d] NoChange - awbsync_ParamID is Null\n", FEATURE_PREFIX(camera));
        return;
    }
    if (!awbsync_db_isParamMapChanged(camera.state.database.get())) {
        AWB_LOG(log, "[%s][%s][%d] NoChange - awbsync_ParamID = %d\n", FEATURE_PREFIX(camera), map->ids[kParamId]);
        return;
    }
    AWB_LOG(log, "[%d][Ctrl][DBDebug] paramID(%d) CUS(%d) PJ(%d) Sensor(%d) APP(%d) SM(%d) CM(%d)",
            camera.sensor_index(), map->ids[kParamId], map->keys[kKeyCustom], map->keys[kKeyProject],
            map->keys[kKeySensor], map->keys[kKeyApp], map->keys[kKeySensorMode], map->keys[kKeyCameraModule]);
    awb_sync_update_db_parameter(camera);
    AWB_LOG(log, "[%s][%s][%d] Update AWB Sync APP Param(DB) \n", FEATURE_PREFIX(camera));
}

void reopen_database(const SyncCamera& camera, ControlInput in)
{
    if (!kExactly<awb_db_paths_t>.accepts(in))
        return;
    AWB_LOG(camera.inst.log,
            camera.state.database ? "[%s][%s][%d] Sync DBHandler woulde be deallocated and allocated From Config. \n"
                                  : "[%s][%s][%d] Sync DBHandler woulde be allocated From Config. \n",
            FEATURE_PREFIX(camera));
    auto database = open_owned_database<AwbSyncModule>(in.as<awb_db_paths_t>(), db_kFlagLoadOnDemand);
    const auto lock = camera.lock();
    camera.state.database.swap(database);
    camera.state.groups = {};
}

void set_ccm(const SyncCamera& camera, ControlInput in)
{
    if (!kExactly<awb_sync_ccm_t>.accepts(in))
        return;
    const auto lock = camera.lock();
    camera.state.standby.ccm = in.as<awb_sync_ccm_t>();
    AWB_LOG(camera.inst.log, "[%s][%s][%d] Set CCM from AWB Data Done. \n", FEATURE_PREFIX(camera));
}

void get_fov(const SyncCamera& camera, ControlOutput out)
{
    if (!kExactly<awb_sync_fov_map_t>.accepts(out))
        return;
    out.write(camera.state.fov_map);
    AWB_LOG(camera.inst.log, "[%s][%s][%d] Get FOV Data from Sync Done. \n", FEATURE_PREFIX(camera));
}

awb_dbg_sync_t debug_values(const SyncCamera& camera)
{
    const auto lock = camera.lock();
    const awb_sync_state_t& state = camera.state;
    const awbsync_db_paramMap* map = state.param_map();
    return {.param_id = map ? map->ids[kParamId] : 0,
            .database_date = compact_date(awbsync_db_getDateModified(state.database.get())),
            .standby_gain = state.standby_control.standby_out_gain,
            .sync_weight = state.core.sync_weight};
}

void get_debug_info(const SyncCamera& camera, ControlOutput out)
{
    awb_dbg_info_t* info = kExactly<awb_dbg_info_req_t>.accepts(out) ? out.as<awb_dbg_info_req_t>().info : nullptr;
    if (!info) {
        AWB_LOG_ALWAYS(camera.inst.log,
                       "[%s][%s][%d][SYNC_AWB_FEATURE_GET_AWB_DEBUG_INFO] Output is nullptr or wrong size (%d)\n",
                       FEATURE_PREFIX(camera), out.size);
        return;
    }
    const awb_dbg_sync_t values = debug_values(camera);
    const auto lock = lock_instance(camera.sensor_index(), AWB_MUTEX_DBG_INFO);
    info->sync = values;
}

void set_background(const SyncCamera& camera, ControlInput in)
{
    const Logger& log = camera.inst.log;
    if (!in.data) {
        AWB_LOG_ALWAYS(log, "[%s][%s][%d][SYNC_AWB_FEATURE_SET_BACKGROUND_INFO] Input is nullptr\n",
                       FEATURE_PREFIX(camera));
        return;
    }
    const auto request = in.zero_extended<awb_sync_bg_info_t>();
    const auto lock = camera.lock();
    awb_sync_state_t& state = camera.state;
    const uint8_t allowed = state.tuning.backgroundsync.bg_sync_enable;
    state.bg_enable = request.enable != 0 && allowed != 0;
    state.bg_cam = request.bg_cam;
    state.scene_info = request.scene_info;

    const awb_sync_scene_info_t& scene = request.scene_info;
    AWB_LOG(
        log,
        "[%d][Ctrl][SYNC_AWB_FEATURE_SET_BACKGROUND_INFO] Background sync en: (%d, %d) -> (%d), Background cam: %d\n",
        camera.sensor_index(), request.enable, allowed, state.bg_enable, state.bg_cam);
    AWB_LOG(log, "[%d][Ctrl][SYNC_AWB_FEATURE_SET_BACKGROUND_INFO] Scene detection Info [0]:(%d, %d), [1]:(%d, %d)\n",
            camera.sensor_index(), scene.detected[0], scene.probability[0], scene.detected[1], scene.probability[1]);
}

} // namespace

uint32_t awb_sync_feature_ctrl(uint32_t sensor_index, awb_sync_feature_t feature, ControlInput in, ControlOutput out)
{
    const auto camera = find_sync_camera(sensor_index);
    if (!camera)
        return 0;

    switch (feature) {
    case SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG:
        select_tuning(*camera, without_negative_size(in));
        break;
    case SYNC_AWB_FEATURE_SET_DB_PATH:
        reopen_database(*camera, in);
        break;
    case SYNC_AWB_FEATURE_SET_CCM:
        set_ccm(*camera, in);
        break;
    case SYNC_AWB_FEATURE_GET_FOV:
        get_fov(*camera, out);
        break;
    case SYNC_AWB_FEATURE_GET_AWB_DEBUG_INFO:
        get_debug_info(*camera, out);
        break;
    case SYNC_AWB_FEATURE_SET_BACKGROUND_INFO:
        set_background(*camera, without_negative_size(in));
        break;
    default:
        AWB_LOG_ALWAYS(camera->inst.log, "[%s][%s][%d] AWB Sync Feature ID error \n", FEATURE_PREFIX(*camera));
    }
    return 0;
}

} // namespace awb
