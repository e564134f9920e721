/*
 * Turns the tuning sets of the two cameras into the state that a run of the sync core works from.
 * init_sync_scenario checks the scenario and hands over to Dx2AwbCoreInit, which reads the debug
 * properties, chooses the method, fills `prepared` and then logs it. The method comes from the
 * master's tuning, while smoothing, preference, blending and the map mode come from the slave's.
 * Both tuning sets and `pair_input` have to be filled beforehand, since the choice of method also
 * reads the background flag and the slave's block.
 */
#include "sync/pair/setup.h"

#include "runtime/geometry.h"
#include "runtime/properties.h"

namespace awb {
namespace {

// Step name for the lines of log_tuning, which thus carry the name of its caller and not its own.
constexpr const char* kCoreInit = "Dx2AwbCoreInit";
constexpr uint32_t kScenarioCount = 2;

// The first rule that applies wins: a forced mode, an unknown tuned value, the slave's request,
// and last the tuning for foreground or background.
uint32_t choose_method(const awbsync_core_state_t& core)
{
    if (core.switches.force_awb != 0)
        return core.switches.force_awb_mode;

    const uint32_t tuned = core.master_tuning.syncmethod.SyncMethod;
    // Tested before the slave's block and the background tuning, so an unknown value ends in free
    // run even if one of those asks for another method.
    if (tuned > AWBSYNC_METHOD_FREE_RUN) {
        AWB_LOG(core.log(), "[%s][%s]Error init tuning parameters : isMasterSlaveMode = %d\n", kSyncCoreTag,
                "GetAwbSyncDebugConfig", tuned);
        return AWBSYNC_METHOD_FREE_RUN;
    }
    if (core.pair_input.slave.block.method == AWBSYNC_METHOD_CCT_MAPPING)
        return AWBSYNC_METHOD_CCT_MAPPING;

    // In a background sync, 0 keeps the tuned method, 1 takes CCT mapping and other values take
    // statistics. In the foreground this setting has no effect.
    const uint8_t in_background = core.master_tuning.backgroundsync.bg_sync_method;
    if (!core.pair_input.bg_flag || in_background == 0)
        return tuned;
    return in_background == 1 ? AWBSYNC_METHOD_CCT_MAPPING : AWBSYNC_METHOD_STATISTICS;
}

PreparedCamera prepare_camera(const awb_sync_tuning_set_t& tuning)
{
    const auto& lights = tuning.awbcaldata.light_xy;
    const awbsync_cctsync_Param& cct = tuning.cctsync;
    // Moves the origin to lights[5]: with that light at x = 10, a point at x = -40 becomes -50,
    // and the light's own entry becomes zero.
    const auto relative = [d65 = lights[5]](auto... points) { return std::array{(points - d65)...}; };
    // `light_rel` leaves out lights[3], so its indices part from those of `light_xy` there: index
    // 3 holds lights[4], index 4 holds lights[5] and index 5 the extra light from `cctsync`.
    return {.cal = tuning.awbcaldata,
            .cct = cct,
            .bg = tuning.backgroundsync,
            .fov_ratio = static_cast<uint32_t>(tuning.fov.fov_ratio),
            .light_rel = relative(lights[0], lights[1], lights[2], lights[4], lights[5], cct.light_xy_ext),
            .y_href_rel = relative(cct.y_href[0], cct.y_href[1], cct.y_href[2]),
            .y_lref_rel = relative(cct.y_lref[0], cct.y_lref[1], cct.y_lref[2])};
}

void log_mapping_tables(const Logger& log, const PreparedTuning& tuning)
{
    // These are the references relative to lights[5], not the raw tuning values. prepare_camera
    // builds three per table, which AWBSYNC_Y_REF_NUM must not exceed.
    for (int light = 0; light < AWBSYNC_Y_REF_NUM; ++light) {
        for (const Role role : kRoles) {
            const awb_xy_t high = tuning[role].y_href_rel[light];
            const awb_xy_t low = tuning[role].y_lref_rel[light];
            AWB_LOG(log,
                    role == Role::kMaster ? "[%s]Main Light[%d]: Y H-Ref (%d,%d) , Y L-Ref (%d,%d)\n"
                                          : "[%s]Sub  Light[%d]: Y H-Ref (%d,%d) , Y L-Ref (%d,%d)\n",
                    kSyncCoreTag, light, high.x, high.y, low.x, low.y);
        }
    }
    for (int light = 0; light < AWBSYNC_LIGHT_NUM; ++light) {
        const auto& y = tuning.slave.cct.y_offset_lut[light];
        AWB_LOG(log, "[%s]Y offset LUT Light[%d]:  %d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%d\n", kSyncCoreTag, light, y[0], y[1],
                y[2], y[3], y[4], y[5], y[6], y[7], y[8], y[9], y[10]);
    }
}

void log_tuning(const awbsync_core_state_t& core)
{
    const Logger log = core.log();
    const PreparedTuning& tuning = core.prepared;
    const auto& weights = tuning.smooth_param.u4SyncAWBSmoothParam;
    // Read from the slave's tuning and not from `prepared`, so the log shows the luma thresholds
    // as tuned, before Dx2AwbCoreInit scales them.
    const awbsync_aaosync_Param& aao = core.slave_tuning.aaosync;
    const auto& blend = tuning.blend_ratio_tbl.blend_ratio;
    AWB_LOG(log, "[%s]===== Sync AWB Tuning Parameters =====\n", kSyncCoreTag);
    AWB_LOG(log,
            "[%s][%s] Init SyncWBsmoothParam: bEnSyncWBSmooth %d u4SyncAWBSmoothParam[0] %4d u4SyncAWBSmoothParam[1] "
            "%4d  u4SyncAWBSmoothParam[2] %4d\n",
            kSyncCoreTag, kCoreInit, tuning.smooth_param.bEnSyncWBSmooth, weights[0], weights[1], weights[2]);
    AWB_LOG(log, "[%s][%s] FixMapLocation = %d\n", kSyncCoreTag, kCoreInit, tuning.map_mode);
    AWB_LOG(log, "[%s][%s] Main/Sub ch Fov Ratio = %d / %d \n", kSyncCoreTag, kCoreInit, tuning.master.fov_ratio,
            tuning.slave.fov_ratio);
    AWB_LOG(log, "[%s][%s] Tuning param : CCM compensate = %d\n", kSyncCoreTag, kCoreInit, aao.PP_method_consider_ccm);
    AWB_LOG(log, "[%s][%s] Tuning param : Y low/high threshold = %d / %d\n", kSyncCoreTag, kCoreInit,
            aao.Y_threshold_low, aao.Y_threshold_high);
    AWB_LOG(log, "[%s][%s] Tuning param : Valid block num ratio = %d\n", kSyncCoreTag, kCoreInit,
            aao.valid_block_num_ratio);
    AWB_LOG(log, "[%s][%s] Sync Blend Ratio LV[0]/[5]/[10]/[15] = %d/ %d/ %d/ %d\n", kSyncCoreTag, kCoreInit, blend[0],
            blend[5], blend[10], blend[15]);
    log_mapping_tables(log, tuning);
    AWB_LOG(log, "[%s][%s] Background scene detect enable: (%d, %d)\n", kSyncCoreTag, kCoreInit,
            tuning.master.bg.scene_detect_enable, tuning.slave.bg.scene_detect_enable);
}

void Dx2AwbCoreInit(awbsync_core_state_t& core, uint32_t sensor_index)
{
    AWB_LOG(core.log(), "[%s][Dx2AwbCoreInit] Enter Dx2AwbCoreInit\n", kSyncCoreTag);
    // Comes first because the log line further down reports the switches and the method that this
    // call sets.
    GetAwbSyncDebugConfig(core);

    const awb_sync_tuning_set_t& slave = core.slave_tuning;
    PreparedTuning& prepared = core.prepared;
    prepared.master = prepare_camera(core.master_tuning);
    prepared.slave = prepare_camera(slave);
    prepared.map_mode = slave.fov.FixMapLocation;
    prepared.aao_param = slave.aaosync;
    // Scales the thresholds by 16, so a tuned 20 becomes 320. The shift works on the copy made
    // just above. Shifting without copying afresh would multiply the values again on each run.
    prepared.aao_param.Y_threshold_low <<= 4;
    prepared.aao_param.Y_threshold_high <<= 4;
    prepared.smooth_param = slave.smooth;
    prepared.pref_table = slave.prefgain;
    prepared.blend_ratio_tbl = slave.blendratio;

    AWB_LOG(core.log(), "[%s] AWB Sync Debug Force/Mode: %d/%d  SyncMethod: %d\n", kSyncCoreTag,
            core.switches.force_awb, core.switches.force_awb_mode, core.sync_method);
    AWB_LOG(core.cat_log(), "[%s][CAT][AWB] sensor_idx:%d PP_method_enhance_change:%d\n", kSyncCoreTag, sensor_index,
            slave.aaosync.PP_method_enhance_change);
    // Has to stay last, as log_tuning prints from the finished `prepared`.
    if (core.logs(kLogTuning))
        log_tuning(core);
}

} // namespace

void GetAwbSyncDebugConfig(awbsync_core_state_t& core)
{
    core.switches.force_awb = property_int(awb_default_property_get, "vendor.debug.sync2a.forceawb");
    core.switches.force_awb_mode = property_int(awb_default_property_get, "vendor.debug.sync2a.awbmode");
    core.switches.aao_debug = property_int(awb_default_property_get, "vendor.debug.sync2a.aaodebug");
    core.sync_method = choose_method(core);
}

void init_sync_scenario(awbsync_core_state_t& core, uint32_t sensor_index)
{
    const Logger& log = core.printers;
    // Scenarios 0 and 1 pass. For others the return also skips GetAwbSyncDebugConfig, so the
    // switches and `sync_method` keep their earlier values too.
    if (core.sync_scenario >= kScenarioCount) {
        AWB_LOG(log, "[%s][SyncAwbInit] Error init parameter : SyncScenario [Enum %d] \n", kSyncFrontTag,
                core.sync_scenario);
        return;
    }

    const awb_sync_tuning_set_t& master = core.master_tuning;
    const awb_sync_tuning_set_t& slave = core.slave_tuning;
    AWB_LOG(log, "[%s][SyncAwbInit] Master Fov Ratio is %d\n", kSyncFrontTag, master.fov.fov_ratio);
    AWB_LOG(log, "[%s][SyncAwbInit] Slave  Fov Ratio is %d\n", kSyncFrontTag, slave.fov.fov_ratio);
    AWB_LOG(core.cat_log(), "[%s][CAT][AWB] sensor_idx:%d M_FOV:%d S_FOV:%d\n", kSyncFrontTag, sensor_index,
            master.fov.fov_ratio, slave.fov.fov_ratio);
    AWB_LOG(core.cat_log(), "[%s][CAT][AWB] sensor_idx:%d M_EnhanceRatio:%d S_EnhanceRatio:%d\n", kSyncFrontTag,
            sensor_index, master.aaosync.PP_method_enhance_change, slave.aaosync.PP_method_enhance_change);
    AWB_LOG(log, "[%s]AWB SyncMethod = %d\n", kSyncFrontTag, slave.syncmethod.SyncMethod);
    Dx2AwbCoreInit(core, sensor_index);
}

} // namespace awb
