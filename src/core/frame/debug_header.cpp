#include "core/frame/debug_header.h"

#include "core/life_cycle/tuning_load.h"
#include "dbaccessor/compact_date.h"

namespace awb {
namespace {

constexpr uint32_t pack_halves(uint32_t high, uint32_t low)
{
    return high << 16 | (low & 0xFFFF);
}

awb_dbg_keys_t keys_of(const awb_db_paramMap* selection)
{
    if (!selection)
        return {.sensor = -1};
    const awb_db_paramMap::Keys& keys = selection->keys;
    return {keys[kKeySensor], keys[kKeySensorMode], keys[kKeyProject],
            keys[kKeyApp],    keys[kKeyCustom],     keys[kKeyAction]};
}

void write_frame(const awb_inst_t& inst, awb_dbg_header_t& header)
{
    const FrameState& frame = inst.frame;
    header.awb_mode = inst.host.awb_mode;
    header.hdr_mode = frame.hdr_mode;
    header.light_value = frame.light_value;
    header.request_number = frame.numbers_in_use.req_main;
    header.stat_number = frame.numbers_in_use.stt_main;
    header.custom_gain = inst.gains.custom;
    header.custom_target = inst.gains.custom_target;
    header.cct = inst.gains.cct_info.cct;
    header.prediction_state = static_cast<uint32_t>(inst.gains.prediction_state);
    header.latest_hdr_ratio = inst.host.latest_exposure.hdr_ratio;
    header.hdr_ratio = frame.hdr_ratio;
    header.midtone_gain = frame.midtone_gain;
    header.zoom_offset = pack_halves(frame.zoom.offset_x, frame.zoom.offset_y);
    header.zoom_size = pack_halves(frame.zoom.width, frame.zoom.height);
}

void write_setup(const awb_inst_t& inst, awb_dbg_header_t& header)
{
    const awb_stat_config_t& config = inst.window.config;
    const awb_cal_illum_t& calibration = inst.calibration;
    header.param_id = inst.tuning_source.awb_ParamID;
    header.groupnormal2_param_id = inst.tuning_source.awb_groupnormal2_ParamID;
    header.keys = keys_of(loaded_selection(inst));
    header.tuning_date = inst.tuning.info.date;
    header.sensor_size = pack_halves(inst.window.sensor_width, inst.window.sensor_height);
    header.window = {config.win_size_x, config.win_size_y, config.pitch_x,   config.pitch_y,
                     config.origin_x,   config.origin_y,   config.win_num_x, config.win_num_y};
    header.stat_mode = config.stat_mode;
    header.gain_set_num = calibration.GainSetNum;
    header.pregain_high = calibration.pregain_h;
    header.pregain_mid = calibration.pregain_m;
    header.pregain_low = calibration.pregain_l;
    header.otpgain = inst.tuning.otpgain;
}

void log_changes(const awb_inst_t& inst, const Logger& log, const char* caller, const char* name,
                 const Detector& detector)
{
    const SceneChange& detected = detector.detected_change;
    const SceneChange& valid = detector.change;
    AWB_LOG(log, "[%d][%s] perfrm %-7s detected ratio (g / rg / bg): (%4d, %3d, %3d) \n", inst.sensor_index, caller,
            name, detected.green, detected.red, detected.blue);
    AWB_LOG(log, "[%d][%s] perfrm %-7s valid ratio    (g / rg / bg): (%4d, %3d, %3d) \n", inst.sensor_index, caller,
            name, valid.green, valid.red, valid.blue);
}

} // namespace

void write_debug_header(awb_inst_t& inst)
{
    awb_dbg_header_t& header = inst.debug.info.header;
    header.exif_version = AWB_DBG_EXIF_VERSION;
    write_frame(inst, header);
    write_setup(inst, header);
}

void write_debug_grid(awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    const awb_pb_config_t grid = inst.window.grid();
    inst.debug.data.grid = {.size = sizeof(awb_dbg_data_t),
                            .automatic = is_automatic(inst.host.awb_mode),
                            .strobe = inst.frame.strobe_fired,
                            .columns = static_cast<uint32_t>(grid.num_x),
                            .rows = static_cast<uint32_t>(grid.num_y),
                            .sensor_width = static_cast<uint32_t>(inst.window.sensor_width),
                            .sensor_height = static_cast<uint32_t>(inst.window.sensor_height),
                            .origin_x = config.origin_x,
                            .origin_y = config.origin_y,
                            .pb_width = config.pitch_x * grid.filter_x,
                            .pb_height = config.pitch_y * grid.filter_y,
                            .rotation = inst.rotation()};
}

uint32_t database_date(const awb_inst_t& inst)
{
    awb_db_DBHandle* database = inst.tuning_source.database.get();
    return database ? compact_date(awb_db_getDateModified(database)) : 0;
}

void log_detectors(const awb_inst_t& inst, const char* caller)
{
    constexpr int32_t kVerbose = 3;
    const SchedulerState& scheduler = inst.scheduler;
    const CacheDetector& cache = scheduler.cache;
    const LatencyDetector& latency = scheduler.latency;
    const Logger log = inst.log.at(inst.switches.latency_log_level >= kVerbose);
    if (cache.enable) {
        const Logger cache_log = inst.is_gen2() ? log : inst.log.at(inst.switches.cache_log_level >= kVerbose);
        log_changes(inst, cache_log, caller, "cache", cache);
        AWB_LOG(cache_log, "[%d][%s] perfrm cache info (Hit / HitFrmCnt / StartUpFrmCnt): (%d, %d, %d) \n",
                inst.sensor_index, caller, cache.hit, cache.hit_frames, cache.startup_frames);
    }
    if (latency.enable) {
        log_changes(inst, log, caller, "latency", latency);
        AWB_LOG(log,
                "[%d][%s] perfrm latency info (Hit / Detect / OneShotEntryCnt / StartUpFrmCnt): (%d, %d, %d, %d) \n",
                inst.sensor_index, caller, latency.hit, latency.detections, scheduler.quickshot_entry_cnt,
                latency.startup_frames);
    }
    AWB_LOG(log, "[%d][%s] perfrm core_state_monitor: 0x%x\n", inst.sensor_index, caller, scheduler.stages_run);
    AWB_LOG(log, "[%d][%s] perfrm proc_cycle (normal / cache / limit / curr): (%d, %d, %d, %d) \n", inst.sensor_index,
            caller, scheduler.normal_cycle, cache.cycle, latency.limited_cycle, scheduler.cycle);
}

} // namespace awb
