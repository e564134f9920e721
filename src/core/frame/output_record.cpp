/*
 * Turns a finished estimate into the host's output record. The gains first go to the capture or
 * preview fields, where a developer's override may change them; the information, sync, provenance
 * and short-exposure parts are written from the result. Then the instance keeps what later frames
 * need, the result is logged, and the sync module gets a summary together with the filled output.
 * The override must stay ahead of the other writers, or they would show gains that the host did
 * not get.
 */
#include "core/frame/output_record.h"

#include <algorithm>
#include <iterator>

#include "core/frame/frame.h"
#include "core/output/debug_steps.h"
#include "sync/sync.h"

namespace awb {
namespace {

// Changes the caller's gains in place. The white balance gain passes through debug_set_awbgain in
// either case, while the other two are touched just when the option's bit is set. The target and
// no_pref gains keep the estimate's values, so the information still shows what the estimate
// wanted.
void override_gains(const awb_inst_t& inst, DebugGainOption option, ReformattedGains& gains)
{
    gains.awb = debug_set_awbgain(inst, option, gains.awb);
    if (!(inst.debug.gain_option & option))
        return;
    gains.full_wb = awb_gain_mul(gains.full_wb, inst.common.StatCal);
    // With a capture override, pregain_removed stays as the estimate left it, and the information
    // and sync input show that value.
    if (option == kOverridePreviewGain)
        gains.pregain_removed = awb_gain_div_norm(gains.awb, inst.calibration.pregain_h);
}

void log_gain(const awb_inst_t& inst, const char* kind, const awb_gain_t& gain)
{
    AWB_LOG(inst.log, "[%d][%s Gain][%d] Mode %d  LV %d, Rgain = %d, Ggain = %d, Bgain = %d\n", inst.sensor_index, kind,
            inst.scheduler.core_state, inst.host.awb_mode, inst.frame.light_value, AWB_RGB(gain));
}

void write_capture_gains(awb_inst_t& inst, ReformattedGains& gains, awb_output_t& out)
{
    // A frame with strobe keeps its computed gains, as the override is skipped.
    if (!inst.frame.strobe_fired)
        override_gains(inst, kOverrideCaptureGain, gains);
    out.cp_awb_gain = gains.awb;
    out.cp_full_wb_gain = gains.full_wb;
    inst.frame.capture_light_value = inst.frame.light_value;
    log_gain(inst, "CAP", gains.awb);
}

void write_preview_gains(awb_inst_t& inst, ReformattedGains& gains, awb_output_t& out)
{
    // Strobe gains have fields of their own, so pv_awb_gain keeps the last preview gain without
    // strobe. begin_hdr_frame reads that field in a later frame.
    const bool strobe = inst.frame.strobe_fired != 0;
    if (!strobe)
        override_gains(inst, kOverridePreviewGain, gains);
    (strobe ? out.pv_strobe_awb_gain : out.pv_awb_gain) = gains.awb;
    (strobe ? out.pv_strobe_raw_pregain2 : out.pv_raw_pregain2) = gains.pregain_removed;
    // There is no strobe twin of this field, so a strobe frame overwrites it as well.
    out.pv_full_wb_gain = gains.full_wb;
    inst.frame.preview_light_value = inst.frame.light_value;
    log_gain(inst, strobe ? "PV STB" : "PV", gains.awb);
}

void write_info(const awb_inst_t& inst, const ReformattedGains& gains, awb_info_t& info)
{
    const awb_color_matrices_t& non_bayer = inst.tuning.nonbayer.matrices;
    info.light_prob = inst.light_prob.rows;
    info.light_stat = light_stat_record(inst.light_stats.lights);
    // The destination's size sets the count, so the tuning must hold at least as many calibration
    // gains as the information has room for.
    std::copy_n(inst.tuning.calibrate.gain, std::size(info.calibration_gains), info.calibration_gains);
    info.pregain_removed_gain = gains.pregain_removed;
    info.awb_gain = info.output_gain = gains.awb;
    info.full_wb_gain = gains.full_wb;
    info.no_pref_gain = gains.no_pref;
    info.neutral_pb_total = inst.light_prob.total;
    write_estimate_state(inst, info);
    info.raw_pregain = inst.calibration.pregain_h;
    info.non_bayer = non_bayer.enable;
    // Here the source sets the count, so non_bayer_matrix must be at least as long as m1. The
    // matrix is copied even when enable is 0.
    std::copy(std::begin(non_bayer.m1), std::end(non_bayer.m1), info.non_bayer_matrix);
    // Runs last so that a generation can replace values written above, such as the idle panel
    // figures. A null pointer means that it adds nothing.
    if (const auto complete = inst.generation->frame->complete_info)
        complete(inst, info);
}

// Gathers what the sync input shows of this frame. awb_gain includes an override, whereas
// target_gain and no_pref_gain do not.
void write_sync_input(const awb_inst_t& inst, const ReformattedGains& gains, awb_sync_input_dx2_t& sync)
{
    sync.pregain_removed_gain = gains.pregain_removed;
    sync.awb_gain = gains.awb;
    sync.target_gain = gains.target;
    sync.cct = inst.gains.cct_info.cct;
    sync.state = static_cast<uint32_t>(inst.gains.prediction_state);
    sync.light_value = inst.frame.light_value;
    sync.light_prob = inst.light_prob.rows;
    sync.no_pref_gain = gains.no_pref;
}

void write_provenance(const awb_inst_t& inst, awb_output_t& out)
{
    // These are the numbers of the inputs in use, the same ones that log_result prints, so a log
    // line can be matched with its output record.
    const InputNumbers& numbers = inst.frame.numbers_in_use;
    out.cache_result.enabled = inst.scheduler.cache.enable;
    out.cache_result.hit = inst.scheduler.cache.hit;
    out.stt_num_awb = numbers.stt_main;
    out.stt_num_aifa = numbers.stt_aifa;
    out.stt_num_fdmap = numbers.stt_fdmap;
    out.req_num_awb_main = numbers.req_main;
    out.req_num_aisa_info = numbers.req_aisa;
    out.req_num_aima_info = numbers.req_aima;
    out.req_num_aifa_info = numbers.req_aifa;
    out.req_num_fd_info = numbers.req_fd;
}

// The two gains have different sources: se_protected_gain comes from the reformatted record,
// se_output_gain is the one read back from the module or its fallback. When converge was skipped,
// the record's part is as it was initialised, while hdr_option still shows the tuning.
void write_short_exposure(const awb_inst_t& inst, const ShortExposure& short_exposure, awb_output_t& out)
{
    const hdrwb_se_output_t& se = short_exposure.record.se;
    out.se_protected_gain = se.se_gain;
    out.se_output_gain = short_exposure.gain;
    out.hdr_start_node = se.start_node;
    out.hdr_stop_node = se.stop_node;
    out.hdr_option = inst.tuning.hdr.hdrconfig.ccm_enable;
}

void log_result(const awb_inst_t& inst, const ReformattedGains& gains)
{
    const awb_cct_info_t& cct = inst.gains.cct_info;
    const InputNumbers& numbers = inst.frame.numbers_in_use;
    AWB_LOG(inst.log,
            "[%d] CoreState %d CCT %d  F_Idx %d  DF_Idx %d  Target  %d, %d, %d  Output %d, %d, %d  FullWB %d, %d, %d, "
            "SttNum(%d,%d,%d) ReqNum(%d,%d,%d,%d,%d,)\n",
            inst.sensor_index, inst.scheduler.core_state, cct.cct, cct.F_Idx, cct.DF_Idx, AWB_RGB(gains.target),
            AWB_RGB(gains.awb), AWB_RGB(gains.full_wb), numbers.stt_main, numbers.stt_aifa, numbers.stt_fdmap,
            numbers.req_main, numbers.req_aisa, numbers.req_aima, numbers.req_aifa, numbers.req_fd);
}

// light_prob is a pointer into the instance, not a copy, so the result must be used while the
// instance is alive and its rows are unchanged. The second generation passes null.
SyncFrame sync_frame(const awb_inst_t& inst, const ReformattedGains& gains, const ShortExposure& short_exposure)
{
    return {.awb_gain = gains.awb,
            .se_gain = short_exposure.gain,
            .raw_pregain = inst.calibration.pregain_h,
            .cct = inst.gains.cct_info.cct,
            .white_point = inst.gains.cct_info.point,
            .light_value = inst.frame.light_value,
            .prediction_state = static_cast<uint32_t>(inst.gains.prediction_state),
            .light_prob = inst.is_gen2() ? nullptr : &inst.light_prob.rows};
}

} // namespace

// Reads nothing but the instance, because initialisation calls it too, before there is any frame
// result.
void write_estimate_state(const awb_inst_t& inst, awb_info_t& info)
{
    const awb_cct_info_t& cct = inst.gains.cct_info;
    info.cct = cct.cct;
    info.f_idx = cct.F_Idx;
    info.df_idx = cct.DF_Idx;
    info.light_value = inst.frame.light_value;
    info.awb_mode = inst.host.awb_mode;
    info.stable = inst.gains.stable;
    // The first generation puts its panel damping's own in afterwards.
    info.panel_xy_distance = kPanelIdleDistance;
    info.panel_sat_ratio = kPanelIdleSaturation;
}

void fill_output_record(awb_inst_t& inst, const awb_main_input_t& in, ReformattedGains& gains,
                        const ShortExposure& short_exposure, awb_output_t& out)
{
    if (inst.frame.stat_kind == AWB_STAT_KIND_CAPTURE)
        write_capture_gains(inst, gains, out);
    else
        write_preview_gains(inst, gains, out);
    write_info(inst, gains, out.awb_info);
    write_sync_input(inst, gains, out.awb_sync_input_dx2);
    write_provenance(inst, out);
    write_short_exposure(inst, short_exposure, out);

    inst.frame.hdr_ratio = in.hdr_ratio;
    inst.frame.hdr_mode = in.hdr_mode;
    // Stored after the override, so later code sees the gain that was really handed out.
    inst.gains.last_output = gains.awb;
    log_result(inst, gains);
    // Comes last because it is given the output record, which by now has its gains and
    // descriptions in place.
    awb_sync_publish(inst.sensor_index, sync_frame(inst, gains, short_exposure), in, out);
}

} // namespace awb
