/*
 * Brings an instance from its creation to the point where frames can run. The first stage sets up
 * logging, opens the tuning database and resets the host's settings. Once the tuning and the
 * common parameters are in place, the last stage picks starting gains, spreads them over the gain
 * history, writes a first output and marks the slot as initialised. initialize_instance runs the
 * stages in one call. The order matters, since the starting gains are computed from the tuning and
 * calibration set up before them.
 */
#include "core/life_cycle/initialisation.h"

#include <algorithm>
#include <cstdio>

#include "core/buffer_manager.h"
#include "core/database.h"
#include "core/frame/output_record.h"
#include "core/life_cycle/steps.h"
#include "core/life_cycle/versions.h"
#include "core/manual/flash_gain.h"
#include "core/output/output_steps.h"
#include "core/scheduler/scheduler.h"
#include "core/stat_config.h"
#include "debug/debug_control.h"
#include "debug/recorder.h"
#include "hdrwb/hdrwb.h"
#include "instance/printers.h"
#include "runtime/chroma.h"
#include "runtime/locks.h"
#include "runtime/trace.h"
#include "sync/sync.h"

namespace awb {
namespace {

void log_versions(const awb_inst_t& inst)
{
    // Stays empty for the second generation, so the log line then has a gap where the algorithm
    // version would be.
    char own_version[24] = "";
    if (!inst.is_gen2())
        std::snprintf(own_version, sizeof own_version, "AlgVer:%d", kFirstGenerationVersion);
    AWB_LOG(inst.cat_log(),
            "[CAT][AWB] sensor_index:%d BuildVer:%d %s AlgIFVer:%d ExifVer:%d ParamVer:%d NvramVer:%d FlashWBAlgVer:%d "
            "FaceVer:%d SAVer:%d MAVer:%d PWBVer:%d HWAdapVer:%u \n",
            inst.sensor_index, kVersions.build, own_version, kVersions.interface_version, kVersions.exif,
            kVersions.param, kVersions.nvram, fwb_get_alg_version(), kFaceVersion, kSunAssistVersion, kMapAssistVersion,
            kPresetVersion, kAdaptorVersion);
}

void start_debugging(awb_inst_t& inst, int32_t log_level)
{
    // The properties are read first, so that a level of 1 or more from the host wins over what
    // they leave. A level of 0 or less from the host changes nothing.
    inst.generation->life_cycle->read_properties(inst);
    if (log_level >= 1) {
        inst.log.level = log_level;
        awb_ext_func_global_set_level(log_level);
    }
    // The flag keeps a repeated initialisation of the same instance from opening the trace again.
    if ((inst.switches.trace || inst.switches.trace_db) && !inst.debug.trace_opened) {
        utilTraceInit(inst.log.print_err);
        inst.debug.trace_opened = true;
    }
    log_versions(inst);
}

void stamp_debug_info(awb_inst_t& inst, uint32_t version_tag)
{
    constexpr uint32_t kNoFlashCalibrationYet = 100;
    // Held to the end of the function, because the frame steps back up the debug information under
    // the same mutex.
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_DBG_INFO);
    inst.debug.info.flash.algorithm_version = fwb_get_alg_version();
    inst.debug.info.flash.calibration_version = kNoFlashCalibrationYet;
    awb_dbg_header_t& header = inst.debug.info.header;
    header.versions = kVersions;
    header.version_tag = version_tag;
    header.initialised = 1;
    header.isp_platform = inst.host.isp_platform;
    header.rgbw_ratio = inst.host.rgbw_ratio;
}

/// All but `golden` are relative to StatCal.
struct StartingGains {
    awb_gain_t awb;
    awb_gain_t full_wb;
    awb_gain_t no_pref;
    awb_gain_t golden; ///< `awb` as the golden module needs it
};

const char* step_name(const awb_inst_t& inst)
{
    return inst.is_gen2() ? "awb2_initialize_done" : "awb_initialize_done";
}

// Accepts the host's gains as a whole or not at all: the mode must be 1 and the three channels of
// all three gains at least 1. A single 0 therefore leads to the daylight gains.
bool is_usable(const awb_init_gain_t* gains)
{
    const auto is_set = [](const awb_gain_t& gain) {
        return std::min<int32_t>({int32_t(gain.r), int32_t(gain.g), int32_t(gain.b)}) >= 1;
    };
    return gains && gains->init_gain_mode == 1 && is_set(gains->init_awb_gain) && is_set(gains->init_full_gain) &&
           is_set(gains->init_no_pref_gain);
}

// Takes the calibration out of the host's gains, so that hand_out arrives at the host's value
// again. As plain ratios, a gain of 2.4 with StatCal 1.2 and pregain 1.25 gives 2.4 / 1.2 / 1.25 =
// 1.6 for awb and 1.6 * 1.2 = 1.92 for golden; hand_out then makes 1.92 * 1.25 = 2.4. The full and
// no_pref gains keep the pregain, as they are divided by StatCal alone.
StartingGains gains_from_host(const awb_inst_t& inst, const awb_init_gain_t& host)
{
    const awb_gain_t& stat_cal = inst.common.StatCal;
    const awb_gain_t awb =
        awb_gain_div_norm(awb_gain_div_norm(host.init_awb_gain, stat_cal), inst.calibration.pregain_h);
    const StartingGains gains{awb, awb_gain_div_norm(host.init_full_gain, stat_cal),
                              awb_gain_div_norm(host.init_no_pref_gain, stat_cal), awb_gain_mul(awb, stat_cal)};
    AWB_LOG(inst.log,
            "[%d][%s] input {init_gain_mode (%d), init_awb_gain (%d, %d, %d), init_full_gain (%d, %d, %d), "
            "init_no_pref_gain (%d, %d, %d)}, result {init_awb_gain (%d, %d, %d), init_full_gain (%d, %d, %d), "
            "init_no_pref_gain (%d, %d, %d)}\n",
            inst.sensor_index, step_name(inst), host.init_gain_mode, AWB_RGB(host.init_awb_gain),
            AWB_RGB(host.init_full_gain), AWB_RGB(host.init_no_pref_gain), AWB_RGB(gains.awb), AWB_RGB(gains.full_wb),
            AWB_RGB(gains.no_pref));
    return gains;
}

// Starting gains for when the host supplies none, taken from the tuning's AWB_SPAT_TEMPORAL entry.
StartingGains daylight_gains(const awb_inst_t& inst)
{
    const awb_gain_t& stat_cal = inst.common.StatCal;
    const awb_gain_t& tuned = inst.tuning.spatgain.gain[AWB_SPAT_TEMPORAL];
    const awb_gain_t exact = awb_gain_div_norm(tuned, stat_cal);
    // In a manual mode the tuned gain itself serves as golden, which avoids the rounding of
    // dividing by StatCal and multiplying again.
    if (!is_automatic(inst.host.awb_mode))
        return {exact, exact, exact, tuned};
    const awb_gain_t of_point = awb_xy_to_gain(inst.common.spatial_points[AWB_SPAT_TEMPORAL], inst.rotation());
    const awb_gain_t& seed = inst.is_gen2() ? exact : of_point;
    // In automatic mode golden comes from the spatial point in both generations, so in the second
    // it is not simply the seed times StatCal.
    return {seed, seed, seed, awb_gain_mul(of_point, stat_cal)};
}

// Fills the whole output history with the same gain, so that no value from an earlier run remains
// in it.
void seed(Gains& gains, const StartingGains& start)
{
    gains.target = start.awb;
    gains.output.fill(start.awb);
    gains.full_wb = start.full_wb;
    gains.target_no_pref = start.no_pref;
    gains.output_no_pref.fill(start.no_pref);
}

// Makes the output usable before the first frame: the same gain stands in the preview, capture and
// information fields, and golden in those for the gain without pregain.
void write_first_output(const awb_inst_t& inst, const awb_gain_t& golden, const awb_gain_t& gain, awb_output_t& out)
{
    out.pv_awb_gain = out.pv_full_wb_gain = out.cp_awb_gain = out.cp_full_wb_gain = gain;
    out.pv_raw_pregain2 = golden;

    awb_info_t& info = out.awb_info;
    info.awb_gain = info.full_wb_gain = info.output_gain = info.no_pref_gain = gain;
    write_estimate_state(inst, info);
    if (!inst.is_gen2())
        info.neutral_pb_total = inst.light_prob.total;

    awb_sync_input_dx2_t& sync = out.awb_sync_input_dx2;
    sync.pregain_removed_gain = golden;
    sync.awb_gain = sync.target_gain = sync.no_pref_gain = gain;
    sync.cct = inst.gains.cct_info.cct;
    // Set to a fixed value instead of the instance's prediction state, since no estimate has been
    // made yet.
    sync.state = static_cast<uint32_t>(ReliableMode::kNotReliable);
    sync.light_value = inst.frame.light_value;
}

void hand_out(const awb_inst_t& inst, const awb_gain_t& golden, const awb_init_output_t& out)
{
    const awb_cal_illum_t& calibration = inst.calibration;
    const awb_chip_Param& chip = inst.tuning.chip;
    // Puts the pregain back and keeps the result between the chip's unit and its maximum. Without
    // tuned common parameters the gain is unity.
    const awb_gain_t gain = inst.common.tuned() ? awb_gain_norm_min(awb_gain_mul(golden, calibration.pregain_h),
                                                                    chip.gain_unit, chip.gain_max)
                                                : kUnityGain;
    if (out.output)
        write_first_output(inst, golden, gain, *out.output);
    // These pointers are optional one by one, so the host may ask for some of the pregains alone.
    for (const auto& [destination, pregain] :
         {std::pair{out.raw_pregain_h, calibration.pregain_h}, std::pair{out.raw_pregain_m, calibration.pregain_m},
          std::pair{out.raw_pregain_l, calibration.pregain_l}}) {
        if (destination)
            *destination = pregain;
    }
    // The sync starts from the gain computed above, even if the output is reset in the next step.
    awb_sync_seed(inst.sensor_index, {gain, calibration.pregain_h, inst.gains.cct_info.cct, inst.frame.light_value});

    // Has to follow write_first_output, whose gains it replaces for a mono sensor or an untuned
    // instance.
    if (out.output && (inst.host.mono == 1 || !inst.common.tuned()))
        awb_reset_output_gain(*out.output);
    if (inst.host.mono == 1)
        AWB_LOG(inst.log, "[%d][INIT_DONE%s] current condition: MONO MODE \n", inst.sensor_index,
                inst.is_gen2() ? "2" : "");
}

/// The buffer always has room for the largest window. Only the size that the host is told follows the window.
void fit_working_buffer(awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    uint32_t wanted = inst.window.window_count() * sizeof(awb_blk_stat_t);
    if (config.win_num_x < AWB_MAX_PB_NUM_X || config.win_num_y < AWB_MAX_PB_NUM_Y) {
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] Invalid Statistic Window WxH %d x %d\n", inst.sensor_index, step_name(inst),
                       config.win_num_x, config.win_num_y);
        wanted = AWB_WORKING_BUF_SIZE;
    }
    WorkingBuffer& buffer = inst.working_buf;
    const bool resized = buffer.blocks && buffer.size != wanted;
    // A buffer that is not there is left alone, and so is its size. On a change of size the blocks
    // are cleared, so that statistics laid out for the old window are not taken for new ones.
    if (resized) {
        buffer.blocks->fill({});
        buffer.size = wanted;
    }
    AWB_LOG(inst.log,
            resized ? "[%d][%s] Reallocate opt buffer(%x) size(%d)\n" : "[%d][%s] Keep opt buffer(%x) size(%d)\n",
            inst.sensor_index, step_name(inst), low_bits(buffer.blocks.get()), buffer.size);
}

} // namespace

awb_result_t initialize_instance(awb_algo_handle_t& slot, const awb_init_input_t& in, awb_init_output_t* out)
{
    // Comes before the instance check so that a refused call is dumped as well, and therefore
    // takes the sensor index from the slot.
    awb_api_dump_algo_init(slot.sensor_index, &in, out, AWB_API_DUMP_PHASE_BEFORE);
    if (!slot.instance)
        return E_LIBAWB_INVALID_INSTANCE;
    awb_inst_t& inst = *slot.instance;
    // The printers are set first, as the following steps already log through them.
    awb_cmn_set_ext_func(inst, {.print = in.printers.print, .print_err = in.printers.print_err});
    awb_cmn_set_log_type(inst, 0);
    publish_printers(inst);

    const LifeCycleSteps& steps = *inst.generation->life_cycle;
    // These steps build on one another: the tuning needs the database, the common parameters need
    // the tuning, and the starting gains need both.
    steps.initialize_db(inst, {.awb_mode = in.awb_mode, .log_level = in.log_level, .isp_platform = in.isp_platform});
    steps.apply_tuning(inst, &in);
    steps.update_common_param(inst);
    // Without an output record the last stage is left out, and the slot is not marked as
    // initialised by this call. The null gains mean that the daylight gains are used.
    if (out)
        steps.initialize_done(inst, nullptr, *out);

    awb_api_dump_set_ext_func(inst.sensor_index, {inst.log.print, inst.log.print_err});
    awb_api_dump_algo_init(inst.sensor_index, &in, out, AWB_API_DUMP_PHASE_AFTER);
    return AWB_OK;
}

void start_initialisation(awb_inst_t& inst, const awb_init_param_t& param)
{
    start_debugging(inst, param.log_level);
    {
        // The inner block ends the trace section as soon as the database is open, so the trace
        // shows that time alone.
        const TraceSection section(inst.switches.trace_db, "awb_initialize_db");
        open_database(inst, param.db_paths, db_kFlagLoadOnDemand);
    }
    inst.tuning_source.refresh_pending = true; // the modules may be made anew, and no load need follow
    awb_set_mode(inst, param.awb_mode);
    // Zero means that the host names no platform, and the earlier one stays.
    if (param.isp_platform != 0)
        inst.host.isp_platform = param.isp_platform;
    awb_debug_control_set_config(inst.sensor_index);
    awb_debug_control_init(inst.sensor_index);

    inst.host.sim_target_gain = param.sim_target_gain;
    // Input numbers of an earlier run must not be taken for those of the new one.
    inst.frame.latest_numbers = inst.frame.numbers_in_use = {};
    inst.debug.request_number = 0;
    // Comes after the platform is settled, because the header takes a copy of it.
    stamp_debug_info(inst, param.version_tag);
}

// Passes on the platform and the printers as they stand at the call, so both must be set before
// it.
void describe_to_adaptor(awb_inst_t& inst)
{
    hw_adapt_set_info(inst.adaptor, {inst.host.isp_platform, {inst.log.print, inst.log.print_err}});
}

// Seeds the gains, hands them to the host and the sync, and then makes the estimate start afresh.
void awb_initialize_done(awb_inst_t& inst, const awb_init_gain_t* host_gains, const awb_init_output_t& out)
{
    const bool from_host = is_usable(host_gains);
    const StartingGains start = from_host ? gains_from_host(inst, *host_gains) : daylight_gains(inst);
    seed(inst.gains, start);
    // Works on the gains just seeded and must run before hand_out, which reports the colour
    // temperature. With daylight gains cct_info keeps the value it had.
    if (from_host)
        estimate_cct(inst);
    hand_out(inst, start.golden, out);

    awb_get_handle(inst.sensor_index)->state = AWB_ALGO_STATE_INIT_DONE;
    restart_estimate(inst);
    // These ISPs may hand over block statistics, so the host asks for the buffers again if it needs them.
    if (inst.host.isp_platform >= HW_ADAPT_PLF_V7_0)
        bufmgr_free_working_buf(inst);
    // Runs after the release above, so it sees whether there are still blocks to clear.
    fit_working_buffer(inst);
    hdrwb_algo_set_info(inst);
}

} // namespace awb
