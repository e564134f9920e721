// The four stages of a short-exposure estimate. Each runs after the same stage of the long exposure's.
#include <algorithm>

#include "assists/sun/sun_assist.h"
#include "hdrwb/debug_records.h"
#include "hdrwb/estimate/confidence.h"
#include "hdrwb/estimate/lights.h"
#include "hdrwb/estimate/nodes.h"
#include "hdrwb/estimate/prediction.h"
#include "hdrwb/feed.h"
#include "hdrwb/hdrwb.h"
#include "preference/prefer_gain.h"
#include "runtime/detection.h"
#include "runtime/locks.h"
#include "runtime/trace.h"

namespace awb {
namespace {

bool has_host_histogram(const awb_inst_t& inst)
{
    const auto lock = lock_instance(inst.sensor_index, AWB_MUTEX_MAIN);
    return inst.host_statistics.ae_hist_valid == 1 && inst.host.isp_platform < HW_ADAPT_PLF_V8_0 &&
           inst.tuning.hdr.hdrconfig.use_own_histogram == 0;
}

void hdrwb_set_input(hdrwb_handle_t& handle, const awb_inst_t& inst, const awb_main_input_t& in)
{
    constexpr uint32_t kLeastFullScale = 4096;
    handle.log.level = inst.log.level;
    handle.frame = {.auto_test = inst.switches.auto_test,
                    .summary = inst.switches.alg_log_level,
                    .speed_mode = in.speed_mode,
                    .light_value = in.light_value,
                    .algo_light_value = in.light_value + kAlgoLightValueOffset,
                    .apply_pregain = inst.host.awb_mode == AWB_MODE_AUTO,
                    .stat_kind = in.stat_kind,
                    .hdr_ratio = in.hdr_ratio,
                    .hdr_mode = in.hdr_mode,
                    .full_scale_level = std::max(in.full_scale_level, kLeastFullScale),
                    .midtone_gain = in.midtone_gain,
                    .non_bayer = inst.frame.non_bayer,
                    .strobe_fired = in.strobe_fired,
                    .trace = static_cast<uint32_t>(inst.switches.trace),
                    .latest_hdr_ratio = static_cast<uint32_t>(inst.host.latest_exposure.hdr_ratio)};
}

void log_method(const hdrwb_handle_t& handle)
{
    const hdrwb_frame_info_t& frame = handle.frame;
    const HdrSettings& settings = handle.settings;
    AWB_LOG(handle.test_log(),
            "[%d]HDR SE hdr_wb_method:%d hdrMode:%d hdrRatio:%d latest_hdr_ratio:%d, single hdr en:%d  aisa en:%d, "
            "vhdr_en: %d, runtime en: %d, se_hdr_en: %d ,custom multi ctrl:%d, custom multi en:%d LE buf:0x%x, "
            "SE buf:0x%x \n",
            handle.sensor_index, handle.hdr_wb_method.get(), frame.hdr_mode, frame.hdr_ratio, frame.latest_hdr_ratio,
            handle.se_hdr_configured, settings.aisa_enable, handle.vhdr_en, handle.runtime_enable, handle.se_hdr_en,
            settings.custom.ctrl, settings.custom.enable, low_bits(settings.le_stat_buf),
            low_bits(handle.se_stat_buf.get()));
}

void hdrwb_select_method(hdrwb_handle_t& handle)
{
    const uint32_t mode = handle.frame.hdr_mode;
    const bool single_exposure = mode == kHdrModeOff || mode == kHdrModeAiRemapped;
    const bool merged = !single_exposure && mode != kHdrModeUnmerged && mode != kHdrModeAiShifted;
    handle.vhdr_en = merged && (handle.hdr_wb_method == kHdrMethodTwoExposures || handle.se_hdr_configured);
    handle.se_hdr_en = single_exposure && handle.se_hdr_configured;

    const HdrCustomMultiInfo& custom = handle.settings.custom;
    const bool custom_allows = custom.ctrl == 0 || (custom.ctrl == 1 && custom.enable == 1);
    handle.runtime_enable = (handle.vhdr_en || handle.se_hdr_en) && handle.may_run() && custom_allows;
    log_method(handle);
}

void search_nodes(hdrwb_handle_t& handle)
{
    hdrwb_get_global_turning_point(handle);
    hdrwb_search_se_stop_point(handle);
}

void look_up_light_value(hdrwb_handle_t& handle, const awb_inst_t& inst)
{
    const int32_t algo_light_value = handle.frame.algo_light_value;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light)
        handle.prefer_gains[light] = prefer_gain_at(handle.tuning.hdrprefergain.gain[light], algo_light_value);
    handle.reliable_counts =
        block_thresholds(inst.tuning.noisereduce, handle.window_count(), inst.frame.light_value).light;
    handle.light_value_confidence = lv_curve_at(handle.tuning.hdrconfidence2.by_light_value, algo_light_value);
    handle.block_weights = luma_curve_at(handle.tuning.hdrblockweight.se, handle.frame.light_value);
}

void prepare_estimate(hdrwb_handle_t& handle, const awb_inst_t& inst)
{
    hdrwb_select_method(handle);
    if (!handle.runtime_enable)
        return;
    const TraceSection section(handle.frame.trace, "hdr_wb_search_node");
    if (has_host_histogram(inst)) {
        search_nodes(handle);
        handle.search.from_host_histogram = true;
    }
    handle.search.se_lv_offset = hdrwb_get_se_lv_offset(handle.frame.hdr_ratio, handle.search.aaho_ratio);
    look_up_light_value(handle, inst);
}

void gather_statistics(hdrwb_handle_t& handle, const awb_inst_t& inst)
{
    const TraceSection section(handle.frame.trace, "hdr_wb_get_parent_blk_stat");
    // The host's histogram may have come or gone since, when the estimate is spread over frames.
    if (!handle.search.from_host_histogram) {
        const GreenHistogram& own = inst.parent_blocks.histogram;
        if (awb_aaho_t* aaho = handle.ae_histogram())
            std::copy(own.begin(), own.end(), aaho->luminance);
        else
            AWB_LOG_ALWAYS(handle.log, "[%d][%s]AE HIST buffer is null!", handle.sensor_index, "hdrwb_algo");
        search_nodes(handle);
    }
    hdrwb_get_child_blk_stat_combine(handle);
    hdrwb_ctrl(&handle, HDRWB_CTRL_SET_SA_ENABLE, input_of(uint32_t{sa_is_enabled(inst.sensor_index)}));
}

HdrExposureGains long_exposure_gains(const awb_inst_t& inst, const awb_main_input_t& in)
{
    const Gains& gains = inst.gains;
    if (!inst.frame.multi_wb.active)
        return {{gains.target, gains.target_no_pref, gains.full_wb}, gains.output, gains.output_no_pref};

    const awb_gain_t gain = awb_gain_div_norm(in.custom_gain, inst.common.OutputCal);
    AWB_LOG(inst.modules.hdrwb->test_log(), "[%d] Custom HDR input gain %d %d, cv algo gain %d %d", inst.sensor_index,
            in.custom_gain.r, in.custom_gain.b, gain.r, gain.b);
    HdrExposureGains custom{{gain, gain, gain}};
    custom.output.fill(gain);
    custom.output_no_pref.fill(gain);
    return custom;
}

void hdrwb_algo_update_extra_color_info(hdrwb_handle_t& handle, const HdrFeed& feed)
{
    if (handle.settings.gen2)
        hdrwb_ctrl(&handle, HDRWB_CTRL_SET_EXTRA_COLOR_V2, input_of(feed.extra_color_values));
    else
        hdrwb_ctrl(&handle, HDRWB_CTRL_SET_EXTRA_COLOR_V1, input_of(feed.extra_color_rows));
}

void estimate_gains(hdrwb_handle_t& handle, awb_inst_t& inst, const awb_main_input_t& in, const HdrFeed& feed)
{
    if (handle.settings.sa_enable == 1)
        handle.outdoor_probability = feed.outdoor_probability;
    hdrwb_ctrl(&handle, HDRWB_CTRL_SET_LE_GAINS, input_of(long_exposure_gains(inst, in)));
    hdrwb_algo_update_extra_color_info(handle, feed);
    if (!handle.runtime_enable)
        return;

    const TraceSection section(handle.frame.trace, "hdr_wb_calc_light_rot_xy");
    hdrwb_calc_light_avg_xy(handle);
    hdrwb_apply_light_gain(handle);
    hdrwb_calc_light_prob(handle);
    hdrwb_prefer_color_v20(handle, inst, feed);
    hdrwb_calc_target_distance(handle);
    hdrwb_calc_confidence(handle);
    hdrwb_blend_conf_gain(handle);
}

void run_stage(hdrwb_handle_t& handle, awb_inst_t& inst, const awb_main_input_t& in, const HdrFeed& feed)
{
    if (handle.stage == AWB_CORE_STATE_INPUT)
        hdrwb_set_input(handle, inst, in);
    else if (handle.stage == AWB_CORE_STATE_PREPARE)
        prepare_estimate(handle, inst);
    else if (handle.stage == AWB_CORE_STATE_PB_STAT && handle.runtime_enable)
        gather_statistics(handle, inst);
    else if (handle.stage == AWB_CORE_STATE_ESTIMATE)
        estimate_gains(handle, inst, in, feed);
}

void take_recorded_results(hdrwb_handle_t& handle, const HdrFeed& feed)
{
    restore_from_recording(handle, *feed.recording);
    prefpx_ctrl(*feed.preference, PREFPX_CTRL_RESTORE, input_of(*feed.preference_recording), {});
}

} // namespace

bool searches_own_histogram(const awb_inst_t& inst)
{
    // Once the estimate has looked for the host's histogram, the host may send one or stop sending it.
    if (const hdrwb_handle_t* handle = inst.modules.hdrwb.get(); handle && handle->stage == AWB_CORE_STATE_PB_STAT)
        return !handle->search.from_host_histogram;
    return !has_host_histogram(inst);
}

awb_result_t hdrwb_algo_prepare(awb_inst_t& inst)
{
    hdrwb_handle_t* handle = inst.modules.hdrwb.get();
    if (!handle)
        return E_LIBAWB_NULL_POINTER;
    if (inst.switches.hdrwb_disable == 1) {
        if (handle->hdr_wb_method != kHdrMethodVirtualGamma)
            handle->hdr_wb_method = kHdrMethodNone;
        handle->se_hdr_configured = false;
        AWB_LOG(handle->log, "[HDR WB]ADB force disable !! \n");
        return AWB_OK;
    }
    hdrwb_algo_update_method(inst);
    hdrwb_ctrl(handle, HDRWB_CTRL_ALLOCATE_WORKING_BUF);
    return AWB_OK;
}

void hdrwb_reset_stage_stat(hdrwb_handle_t& handle)
{
    if (handle.stage == AWB_CORE_STATE_PREPARE) {
        handle.block_weights = {};
        handle.reliable_counts = {};
        handle.accumulated_block_count = 0;
        handle.search.from_host_histogram = false;
    } else if (handle.stage == AWB_CORE_STATE_ESTIMATE) {
        handle.probabilities = {};
        handle.predictions = {};
        handle.light_gains = {};
        handle.confidence = {};
        handle.protection_flags = 0;
    }
}

awb_result_t hdrwb_algo(awb_inst_t& inst, const awb_main_input_t& in)
{
    hdrwb_handle_t& handle = *inst.modules.hdrwb;
    hdrwb_reset_stage_stat(handle);
    const HdrFeed feed = inst.generation->hdr_feed(inst);
    if (!feed.recording)
        run_stage(handle, inst, in, feed);
    else if (handle.stage == AWB_CORE_STATE_ESTIMATE)
        take_recorded_results(handle, feed);
    handle.stage = next_stage(handle.stage);
    return AWB_OK;
}

} // namespace awb
