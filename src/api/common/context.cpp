// The requests that describe the sensor, the pipeline and the scene, and that set how frames are processed.
#include "api/common/control_table.h"
#include "core/stat_config.h"
#include "hdrwb/hdrwb.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

void set_disable_multi_frame_update(awb_inst_t& inst, int32_t disable)
{
    inst.switches.multi_frame_disable = disable;
}

void set_speed_ctrl_info(awb_inst_t& inst, const awb_speed_ctrl_t& request)
{
    awb_speed_ctrl_t& control = inst.host.speed_ctrl;
    // The stored control is a tidied copy of the request: enable becomes a plain truth value, and
    // a speed of 130 becomes 100.
    control = {.enable = request.enable != 0, .speed = awb_clamp(request.speed, 0, 100)};
    // The module gets the tidied copy too, so that both work with the same limits. Its status is
    // not needed: the setting is kept in inst.host whether or not the module exists.
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_SET_SPEED_CTRL, input_of(control));
    AWB_LOG(inst.log, "[%s] speed_ctrl %d, mgr speed %d(nvram %d)\n", __func__, control.enable, control.speed,
            inst.tuning.convergency.speed);
}

void set_sensor_info(awb_inst_t& inst, const awb_sensor_info_t& sensor)
{
    inst.host.sensor = sensor;
    // The tuning depends on what the host says about the sensor, so it has to be refreshed.
    // set_pipeline_info and set_otp_gain raise the same flag; as it does not count, several
    // requests in a row leave a single refresh pending.
    inst.tuning_source.refresh_pending = true;
}

void set_pipeline_info(awb_inst_t& inst, const awb_pipeline_info_t& pipeline)
{
    inst.host.pipeline = pipeline;
    inst.tuning_source.refresh_pending = true;
}

void set_otp_gain(awb_inst_t& inst, const awb_otp_gain_info_t& otp)
{
    inst.host.otp = otp;
    inst.tuning_source.refresh_pending = true;
    AWB_LOG(
        inst.log,
        "[%d][AWB_ALGO_CTRL_SET_OTP_GAIN] CalibLightNum (%d), HighUnitGain (%d, %d, %d), HighGoldenGain (%d, %d, %d), "
        "MidUnitGain (%d, %d, %d), MidGoldenGain (%d, %d, %d), LowUnitGain (%d, %d, %d), LowGoldenGain (%d, %d, %d)\n",
        inst.sensor_index, otp.CalibLightNum, AWB_RGB(otp.high_unit), AWB_RGB(otp.high_golden), AWB_RGB(otp.mid_unit),
        AWB_RGB(otp.mid_golden), AWB_RGB(otp.low_unit), AWB_RGB(otp.low_golden));
}

void set_mono(awb_inst_t& inst, uint32_t mono)
{
    // Unlike the sensor, pipeline and OTP records, this one does not ask for a refresh of the
    // tuning.
    inst.host.mono = mono;
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_MONO] is_mono:%d\n", inst.sensor_index, mono);
}

// Writes the converted ratio over the host's input, so that buffer must be writable although it
// arrives as const. A host that sends the same buffer again must fill it anew, or the converted
// value is converted once more.
awb_result_t set_rgbw_info(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    constexpr int32_t kHostUnit = 1000; // the host counts in thousandths
    // An input of 1500 becomes one and a half times kRgbwRatioUnit, rounded to a whole number.
    const int32_t ratio = awb_div_round(in.zero_extended<int32_t>() * kRgbwRatioUnit, kHostUnit);
    // Hosts read the converted ratio back from their own input.
    if (in.size == sizeof ratio)
        ControlOutput{const_cast<void*>(in.data), in.size}.write(ratio);
    // A ratio of 0 or less leaves the stored one in force, though the host has its converted value
    // back by then and still gets AWB_OK.
    if (ratio > 0)
        inst.host.rgbw_ratio = ratio;
    return AWB_OK;
}

void set_iso(awb_inst_t& inst, ControlInput data)
{
    inst.host.iso = data.zero_extended<int32_t>();
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_EXTERNAL_INFO] Set ISO:%d\n", inst.sensor_index, inst.host.iso);
}

void set_light_ratios(awb_inst_t& inst, ControlInput data)
{
    awb_light_ratios_t& ratios = inst.host.light_ratios;
    // A shorter record replaces just the ratios that it reaches, and the others keep their stored
    // values. The ISO and the HDR exposure start from zeros instead.
    ratios = data.laid_over(ratios);
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_EXTERNAL_INFO] ID:%d, set B2D:%d, B2M:%d, M2D:%d, B2F:%d\n",
            inst.sensor_index, AWB_EXTERNAL_INFO_LIGHT_RATIOS, ratios.b2d, ratios.b2m, ratios.m2d, ratios.b2f);
}

void set_hdr_exposure(awb_inst_t& inst, ControlInput data)
{
    const auto exposure = data.zero_extended<awb_hdr_exposure_t>();
    inst.host.latest_exposure = exposure;
    // The module is told the ratio alone; the digital gain can be read only from latest_exposure.
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_SET_LATEST_HDR_RATIO, input_of(exposure.hdr_ratio));
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_EXTERNAL_INFO] Set latest HDR ratio:%d DGN gain:%d\n", inst.sensor_index,
            exposure.hdr_ratio, exposure.digital_gain);
}

// The record is an envelope: an index, an address and a size. The row checks the size of the
// envelope, and this function checks what it points to.
awb_result_t set_external_info(awb_inst_t& inst, const awb_external_info_t& info)
{
    // The sign is tested before the cast below, which would turn a size of -1 into 4294967295.
    if (info.data && info.size > 0) {
        const ControlInput data{info.data, static_cast<uint32_t>(info.size)};
        switch (info.index) {
        case AWB_EXTERNAL_INFO_ISO:
            set_iso(inst, data);
            return AWB_OK;
        case AWB_EXTERNAL_INFO_LIGHT_RATIOS:
            set_light_ratios(inst, data);
            return AWB_OK;
        case AWB_EXTERNAL_INFO_HDR_EXPOSURE:
            set_hdr_exposure(inst, data);
            return AWB_OK;
        // An unknown index leaves the switch and shares the refusal below with missing or empty
        // data.
        default:
            break;
        }
    }
    AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_SET_EXTERNAL_INFO] incorrect index (%d) or size(%d) of info-set\n",
            inst.sensor_index, info.index, info.size);
    return E_LIBAWB_INVALID_PARAM;
}

// A request that its row refuses does not reach the function, so the functions can rely on the
// size. kExactly takes one size only, kAtMost also a shorter record, and kAtLeast also a longer
// one, of which the leading part is read.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_MODE, setter<awb_set_mode>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_MODE] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE, setter<set_disable_multi_frame_update>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_SPEED_CTRL, setter<set_speed_ctrl_info>, kAtLeast<awb_speed_ctrl_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_SPEED_CTRL] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_SENSOR_INFO, setter<set_sensor_info>, kExactly<awb_sensor_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_SENSOR_INFO] input size incorrect or nullptr", sensor_index)},
    {AWB_ALGO_CTRL_SET_PIPELINE_INFO, setter<set_pipeline_info>, kExactly<awb_pipeline_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_PIPELINE_INFO] input size incorrect or nullptr\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_OTP_GAIN, setter<set_otp_gain>, kAtMost<awb_otp_gain_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_OTP_GAIN] input size incorrect or nullptr\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_MONO, setter<set_mono>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_MONO] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_RGBW_INFO, set_rgbw_info, kAtMost<int32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_RGBW_INFO] input null pointer(0x%x) or wrong input size(%d)\n", sensor_index,
                 low_bits(in.data), in.size)},
    {AWB_ALGO_CTRL_SET_EXTERNAL_INFO, setter<set_external_info>, kExactly<awb_external_info_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_EXTERNAL_INFO] Wrong input (0x%x), (%d, %d)\n", sensor_index,
                 low_bits(in.data), in.size, kSizeOf<awb_external_info_t>)},
};

} // namespace

ControlTable context_controls()
{
    return kControls;
}

} // namespace awb
