// The module's part of the frame's summary line.
#include "hdrwb/hdrwb.h"
#include "instance/light_shares.h"
#include "runtime/log_buffer.h"

namespace awb {
namespace {

void add_method(const hdrwb_handle_t& handle)
{
    awb_log_buffer_printf(
        handle.sensor_index,
        "%sHDR-HdrWBMethod:%d,HdrMode:%d,HdrRatio:%d,SingleHdrConfig:%d,AISAEn:%d,RoiEn:%d,vhdr_en:%d, "
        "se_hdr_en:%d, mid_tone_gain:%d",
        handle.settings.gen2 ? "{Multi}" : "", handle.hdr_wb_method.get(), handle.frame.hdr_mode,
        handle.frame.hdr_ratio, handle.se_hdr_configured, handle.settings.aisa_enable, handle.roi_en, handle.vhdr_en,
        handle.se_hdr_en, handle.frame.midtone_gain);
}

void add_estimate(const hdrwb_handle_t& handle)
{
    const uint32_t sensor_index = handle.sensor_index;
    summarize_light_row(sensor_index, "HDR-P0:", handle.probabilities.p0);
    summarize_light_row(sensor_index, "HDR-P1:", handle.probabilities.p1);
    summarize_light_row(sensor_index, "HDR-P2:", handle.probabilities.p2);
    summarize_light_row(sensor_index, "HDR-P:", handle.probabilities.p);
    const auto& f = handle.confidence.factors;
    awb_log_buffer_printf(sensor_index, "HDR-Conf1:%d,Conf2:%d,Conf3:%d,Conf4:%d,Conf5:%d,Conf6:%d,Conf7:%d,Conf:%d",
                          f[0], f[1], f[2], f[3], f[4], f[5], f[6], handle.confidence.total);
}

void add_output(const hdrwb_handle_t& handle)
{
    const uint32_t sensor_index = handle.sensor_index;
    awb_log_buffer_printf(sensor_index, "HDR N1:%d,N2:%d,", handle.output_nodes.start, handle.output_nodes.stop);
    if (handle.settings.gen2)
        awb_log_buffer_printf(sensor_index, "N3:%d,N4:%d,", handle.output_slopes.r, handle.output_slopes.b);
    awb_log_buffer_printf(sensor_index, "SELV:%d,Target:%d,%d,%d,Output:%d,%d,%d,", handle.se_light_value(),
                          AWB_RGB(handle.se.targets.target), AWB_RGB(handle.protected_gain));
    awb_log_buffer_printf(sensor_index, "LE CCM:%d,%d,%d;%d,%d,%d;%d,%d,%d, SE CCM:%d,%d,%d;%d,%d,%d;%d,%d,%d",
                          AWB_MATRIX(handle.ccm.le), AWB_MATRIX(handle.ccm.se));
}

} // namespace

void hdrwb_log_summary(const awb_inst_t& inst)
{
    const hdrwb_handle_t& handle = *inst.modules.hdrwb;
    add_method(handle);
    add_estimate(handle);
    add_output(handle);
}

} // namespace awb
