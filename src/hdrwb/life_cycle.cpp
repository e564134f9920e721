// The handle: made and freed as the tuning asks, and told what the instance has.
#include "hdrwb/feed.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

// Sends one record through hdrwb_ctrl, with a raw pointer that is null when there is no handle.
// The status that comes back is dropped, so a record that is refused leaves no sign here.
template <typename Record>
void tell(const awb_inst_t& inst, HdrwbControl id, const Record& record)
{
    hdrwb_ctrl(inst.modules.hdrwb.get(), id, input_of(record));
}

// The record for the block buffer is the pointer itself, so hdrwb_ctrl gets the address of a local
// that holds it, and null stands for no buffer. The settings keep a bare pointer, so this runs at
// creation and again in each hdrwb_algo_set_info that passes its check.
void tell_generation(const awb_inst_t& inst)
{
    const awb_blk_stat_t* blocks = inst.working_buf.blocks ? inst.working_buf.blocks->data() : nullptr;
    tell(inst, HDRWB_CTRL_SET_LE_STAT_BUF, blocks);
    tell(inst, HDRWB_CTRL_SET_GEN2, uint32_t{inst.is_gen2()});
}

// The new handle goes into inst.modules only once the allocation has succeeded, so a failure
// leaves the instance as it was.
bool allocate_handle(awb_inst_t& inst, const char* caller)
{
    Owned<hdrwb_handle_t> handle = make_owned<hdrwb_handle_t>();
    constexpr int kSize = sizeof(hdrwb_handle_t);
    if (!handle) {
        AWB_LOG_AT(inst.log, 1, "[%d][%s] hdrwb_handle_pointer(0x%x) size(%d) incorrect\n", inst.sensor_index, caller,
                   0, kSize);
        return false;
    }
    AWB_LOG_AT(inst.log, 1, "[%d][%s] hdrwb_handle_pointer(0x%x) size(%d) created!\n", inst.sensor_index, caller,
               low_bits(handle.get()), kSize);
    inst.modules.hdrwb = std::move(handle);
    return true;
}

awb_result_t hdrwb_algo_create_handle(awb_inst_t& inst)
{
    // A handle that is already there is kept and not allocated again, but the feeds below are
    // repeated for it.
    if (!inst.modules.hdrwb && !allocate_handle(inst, __func__))
        return E_LIBAWB_NULL_POINTER;
    inst.modules.hdrwb->log = inst.log;
    tell_generation(inst);
    if (prefpx_state_t* preference = inst.generation->hdr_feed(inst).preference)
        prefpx_init(inst.sensor_index, *preference);
    return AWB_OK;
}

// Resets the state of the estimate, but assigns neither the tuning nor the short exposure's gains.
// The grid and the statistics layout fall back to defaults here, so the real ones have to be sent
// afterwards.
void hdrwb_init(uint32_t sensor_index, hdrwb_handle_t& handle)
{
    handle.sensor_index = sensor_index;
    hdrwb_ctrl(&handle, HDRWB_CTRL_SET_PB_CONFIG, input_of(awb_pb_grid_default()));
    handle.settings.stat_config = {};
    handle.settings.awb_mode = AWB_MODE_AUTO;
    handle.settings.pregain = kUnityGain;
    handle.settings.ae_histogram = {};
    handle.frame = {};
    handle.stage = AWB_CORE_STATE_INPUT;
    handle.mode_changed = handle.stable = false;
    handle.lights = {};
    handle.total_block_count = handle.accumulated_block_count = 0;
    handle.probabilities = {};
    handle.predictions = {};
    handle.confidence = {};
}

void hdrwb_uninit(uint32_t sensor_index, hdrwb_handle_t& handle)
{
    // A handle that carries another sensor's index is left alone.
    if (handle.sensor_index == sensor_index)
        handle.sensor_index = hdrwb_handle_t::kNoSensor;
}

// Tuning without a weightcontrol part counts as both switches off, which keeps roi_en false in
// hdrwb_algo_update_method.
HdrWeightControl weight_control_of(const Tuning& tuning)
{
    if (!tuning.weightcontrol)
        return {};
    return {tuning.weightcontrol->preset_enable, tuning.weightcontrol->roi_enable};
}

// The initializer is positional and follows the member order of HdrStatisticsMode. The two crop
// values share a type, so swapping them would still compile.
HdrStatisticsMode statistics_mode_of(const awb_misc_Param& misc)
{
    return {misc.vgamma_en, misc.strobe_crop_x,      misc.strobe_crop_y,
            misc.divid_hdr, misc.apply_midtone_gain, misc.fullbit_en};
}

HdrOutputFormat output_format_of(const awb_inst_t& inst)
{
    const awb_chip_Param& chip = inst.tuning.chip;
    return {inst.tuning.nonbayer.matrices, inst.calibration.pregain_h, chip.gain_unit, chip.gain_max};
}

HdrSpatialCurves spatial_curves_of(const awb_refinement_Param& refinement)
{
    return {refinement.light_spatial_mode, std::to_array(refinement.light_dark_knee)};
}

} // namespace

// With a handle in place this reports success and changes nothing, so new tuning has to reach an
// existing handle through the other calls.
awb_result_t hdrwb_module_construct(awb_inst_t& inst)
{
    return inst.tuning.hdrwb_enabled() && !inst.modules.hdrwb ? hdrwb_algo_reconstruct(inst) : AWB_OK;
}

awb_result_t hdrwb_algo_reconstruct(awb_inst_t& inst)
{
    if (const awb_result_t result = hdrwb_algo_create_handle(inst); result != AWB_OK) {
        AWB_LOG_ALWAYS(inst.log, "[%d]function call hdrwb_module_construct error", inst.sensor_index);
        return result;
    }
    // The order matters. The init overwrites the grid and the statistics layout with defaults, so
    // it must come before the two calls that send the real ones. The method is chosen last,
    // because it reads the tuning copied by hdrwb_algo_set_nvram and the statistics and weight
    // switches sent by hdrwb_algo_set_info.
    hdrwb_algo_init(inst);
    hdrwb_algo_set_pb_config(inst);
    hdrwb_algo_set_nvram(inst);
    // A reload may not be followed by a refresh, and the gains would then be limited to 0.
    hdrwb_algo_set_info(inst);
    return hdrwb_algo_update_method(inst);
}

awb_result_t hdrwb_algo_init(awb_inst_t& inst)
{
    if (!inst.modules.hdrwb)
        return E_LIBAWB_NULL_POINTER;
    hdrwb_init(inst.sensor_index, *inst.modules.hdrwb);
    return AWB_OK;
}

awb_result_t hdrwb_algo_uninit(awb_inst_t& inst)
{
    if (!inst.modules.hdrwb)
        return E_LIBAWB_NULL_POINTER;
    hdrwb_uninit(inst.sensor_index, *inst.modules.hdrwb);
    return AWB_OK;
}

awb_result_t hdrwb_module_destroy(awb_inst_t& inst)
{
    if (!inst.tuning.hdrwb_enabled())
        hdrwb_algo_destroy_handle(inst);
    return AWB_OK;
}

void hdrwb_algo_destroy_handle(awb_inst_t& inst)
{
    if (!inst.modules.hdrwb)
        return;
    inst.modules.hdrwb.reset();
    AWB_LOG_AT(inst.log, 1, "[%d][%s] hdrwb_handle_pointer destroyed!\n", inst.sensor_index, __func__);
}

void hdrwb_algo_set_pb_config(awb_inst_t& inst)
{
    tell(inst, HDRWB_CTRL_SET_PB_CONFIG, inst.window.grid());
}

void hdrwb_algo_set_nvram(awb_inst_t& inst)
{
    if (!inst.modules.hdrwb)
        return;
    inst.modules.hdrwb->tuning = inst.tuning.hdr;
    tell(inst, HDRWB_CTRL_SET_STAT_CONFIG, inst.window.config);
}

// Derives the switches from what the handle already holds, so it must run again after the tuning,
// vgamma_en or the weight switches change. For example, yield_to_roi 1 with preset_enable 0 and
// roi_enable 1 sets roi_en, while yield_to_roi 0 clears it whatever the other two say.
awb_result_t hdrwb_algo_update_method(awb_inst_t& inst)
{
    hdrwb_handle_t* handle = inst.modules.hdrwb.get();
    if (!handle)
        return E_LIBAWB_NULL_POINTER;
    const awb_hdrconfig_Param& config = handle->tuning.hdrconfig;
    const HdrSettings& settings = handle->settings;
    handle->hdr_wb_method = tuned_hdr_method(config, settings.statistics.vgamma_en);
    handle->se_hdr_configured = config.se_hdr_enable == 1;
    handle->roi_en =
        config.yield_to_roi && (settings.weight_control.preset_enable || settings.weight_control.roi_enable);
    return AWB_OK;
}

awb_result_t hdrwb_algo_set_info(awb_inst_t& inst)
{
    // A missing handle and one that is tuned off give the same error. hdrwb_algo_reconstruct
    // ignores it and still goes on to choose the method.
    if (!inst.modules.hdrwb || !inst.modules.hdrwb->is_tuned_on())
        return E_LIBAWB_INVALID_PARAM;
    const Tuning& tuning = inst.tuning;
    tell(inst, HDRWB_CTRL_SET_AWB_MODE, inst.host.awb_mode);
    tell(inst, HDRWB_CTRL_SET_STABLE_CFG, tuning.convergency);
    tell(inst, HDRWB_CTRL_SET_PREGAIN, inst.common.StatCal);
    tell(inst, HDRWB_CTRL_SET_WEIGHT_CTRL, weight_control_of(tuning));
    tell(inst, HDRWB_CTRL_SET_HDR_CFG, statistics_mode_of(tuning.misc));
    tell(inst, HDRWB_CTRL_SET_CCM_INFO, output_format_of(inst));
    tell(inst, HDRWB_CTRL_SET_ONESHOT_CFG, tuning.oneshot);
    tell(inst, HDRWB_CTRL_SET_AISA_ENABLE, tuning.aisanvram.enable);
    tell(inst, HDRWB_CTRL_SET_SPAT_CFG, inst.common.spatial_points);
    tell(inst, HDRWB_CTRL_SET_PREF_CFG, spatial_curves_of(tuning.refinement));
    tell(inst, HDRWB_CTRL_SET_PROB_THR, tuning.refinement.p0);
    tell(inst, HDRWB_CTRL_SET_UNIT_GAIN, kUnityGain);
    tell_generation(inst);
    return AWB_OK;
}

} // namespace awb
