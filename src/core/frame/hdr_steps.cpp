/*
 * Frames a frame's estimate with the work for HDR white balance. Before the estimate, the running
 * module gets the custom-run settings and both exposures' colour matrices. After it, the frame's
 * gains are reformatted for the short exposure, its gain is read back, and the adaptor turns the
 * record into register data in the output. The record travels through these steps by reference and
 * is returned for the output record to use.
 */
#include "core/frame/hdr_steps.h"

#include "hdrwb/feed.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

/// The long exposure's gain in a custom multi-WB run.
enum LongExposureSource : uint32_t { kFramesGain = 0, kOutputsGain = 1 };

// Fills the record that the caller made, then replaces the fallback in result.gain with the
// module's own answer. The control value picks the long exposure's gain; with a value outside the
// enum nothing is reformatted, so use_ccm and se stay as they were initialised.
void converge(awb_inst_t& inst, const awb_main_input_t& in, const awb_gain_t& frames_gain, const awb_output_t& out,
              ShortExposure& result)
{
    hw_adapt_hdr_in_t& record = result.record;
    record.le_ccm = std::to_array(in.ccm.le);
    record.se_ccm = std::to_array(in.ccm.se);
    if (inst.frame.multi_wb.control == kFramesGain) {
        record.use_ccm = inst.tuning.hdr.hdrconfig.ccm_enable;
        hdrwb_algo_converge_reformat(inst, frames_gain, record.se);
    } else if (inst.frame.multi_wb.control == kOutputsGain) {
        // This branch leaves use_ccm at its initial value, so the tuning's matrix switch has no
        // effect on a run that refers to the output's gain.
        hdrwb_algo_converge_reformat(inst, out.pv_awb_gain, record.se);
    }
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_GET_SE_GAIN, {}, output_of(result.gain));
}

void log_matrices(const awb_inst_t& inst, const hw_adapt_hdr_in_t& record)
{
    const Logger log = inst.log.at(record.use_ccm != 0 && inst.log.level != 0);
    AWB_LOG(log, "[%d] le ccm: %d %d %d %d %d %d %d %d %d, se ccm: %d %d %d %d %d %d %d %d %d\n", inst.sensor_index,
            AWB_MATRIX(record.le_ccm), AWB_MATRIX(record.se_ccm));
    AWB_LOG(log, "[%d] se norm ccm: %d %d %d %d %d %d %d %d %d\n", inst.sensor_index, AWB_MATRIX(record.se_norm_ccm));
}

} // namespace

void begin_hdr_frame(awb_inst_t& inst, const awb_main_input_t& in, const awb_output_t& out)
{
    hdrwb_handle_t* handle = running_hdr(inst);
    if (!handle)
        return;
    const CustomMultiWb& multi_wb = inst.frame.multi_wb;
    // The custom gain is the output's preview gain with OutputCal divided out.
    const HdrCustomMultiInfo custom{multi_wb.active, multi_wb.control, multi_wb.enable,
                                    awb_gain_div_norm(out.pv_awb_gain, inst.common.OutputCal)};
    hdrwb_ctrl(handle, HDRWB_CTRL_SET_CUSTOM_MULTI_INFO, input_of(custom));
    hdrwb_ctrl(handle, HDRWB_CTRL_SET_FRAME_HDR_INPUT, input_of(in.ccm));
    AWB_LOG(inst.log, "[%d]LE CCM:%d,%d,%d;%d,%d,%d;%d,%d,%d, SE CCM:%d,%d,%d;%d,%d,%d;%d,%d,%d", inst.sensor_index,
            AWB_MATRIX(in.ccm.le), AWB_MATRIX(in.ccm.se));
    if (multi_wb.active)
        AWB_LOG(inst.log, "[%d]custom HDR WB output pv_awb_gain:%d %d,custom cv target gain: %d %d\n",
                inst.sensor_index, out.pv_awb_gain.r, out.pv_awb_gain.b, custom.gain.r, custom.gain.b);
    hdrwb_algo_prepare(inst);
}

ShortExposure finish_hdr_frame(awb_inst_t& inst, const awb_main_input_t& in, const ReformattedGains& gains,
                               awb_output_t& out)
{
    // This gain stands when converge does not run, that is, without a running HDR module or while
    // its feed is recording.
    ShortExposure result{.gain = inst.is_gen2() ? gains.full_wb : gains.no_pref};
    // Recorded results must reach the debug information as they are.
    if (running_hdr(inst) && !inst.generation->hdr_feed(inst).recording)
        converge(inst, in, gains.awb, out, result);
    // Runs without HDR too, so private_info[0] is written in each call, then from an otherwise
    // empty record.
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_remap_hdr_wb_output, input_of(result.record),
                  output_of(out.private_info[0]));
    log_matrices(inst, result.record);
    return result;
}

} // namespace awb
