// The requests about HDR frames and their white balance.
#include <algorithm>

#include "api/common/control_table.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

void set_hdr_mode(awb_inst_t& inst, uint32_t hdr_mode)
{
    // This is what the host asks for. get_hdr_mode answers from inst.frame, a different field, so
    // a host that reads the mode right after setting it may still see the earlier one.
    inst.host.hdr_mode = hdr_mode;
    inst.host.mode_changed = true;
    AWB_LOG(inst.log, "[%d] AWB HDR Mode = %d \n", inst.sensor_index, hdr_mode);
}

uint32_t get_hdr_mode(const awb_inst_t& inst)
{
    return inst.frame.hdr_mode;
}

uint32_t get_hdr_ratio(const awb_inst_t& inst)
{
    return inst.frame.hdr_ratio;
}

awb_hdrextendywin_Param get_hdr_ext_y_win(const awb_inst_t& inst)
{
    return inst.tuning.hdr.hdrextendywin;
}

uint32_t get_runtime_enable(const awb_inst_t& inst)
{
    // Without the module the answer is 0, and the test also keeps the null pointer from being
    // followed.
    return inst.modules.hdrwb && inst.modules.hdrwb->runtime_enable;
}

/// Without the module the host gets `fallback`, and the module's refusal all the same.
awb_result_t ask_module(awb_inst_t& inst, HdrwbControl id, uint32_t fallback, uint32_t& answer)
{
    const HdrwbStatus status = hdrwb_ctrl(inst.modules.hdrwb.get(), id, {}, output_of(answer));
    // Only a missing module brings in the fallback. After any other refusal, the answer is what
    // the module left in it.
    if (status == HdrwbStatus::kNoHandle)
        answer = fallback;
    // The cast relies on both enumerations using the same numbers, so a new HdrwbStatus needs a
    // matching awb_result_t.
    return static_cast<awb_result_t>(status);
}

awb_result_t get_hdr_wb_method(awb_inst_t& inst, uint32_t& method)
{
    // Worked out from the tuning alone, so that the host learns the tuned method even when there
    // is no module to ask.
    const HdrMethod tuned = tuned_hdr_method(inst.tuning.hdr.hdrconfig, inst.tuning.misc.vgamma_en);
    return ask_module(inst, HDRWB_CTRL_GET_METHOD, tuned, method);
}

awb_result_t get_se_hdr_en_config(awb_inst_t& inst, uint32_t& enable)
{
    return ask_module(inst, HDRWB_CTRL_GET_SE_HDR_EN, 0, enable);
}

/// Checks its own output, whose size depends on the grid.
awb_result_t get_hdr_cb_stat(awb_inst_t& inst, ControlInput, ControlOutput out)
{
    // Hosts pass the size of their pointer for a buffer that holds all the blocks.
    constexpr uint32_t kPointerSize = 8;
    const awb_pb_config_t grid = inst.window.grid();
    // Starting with size_t makes the whole product that wide. A filter of 5 x 5 on a grid of 24 x
    // 18 gives 25 * 432 = 10800 blocks.
    const size_t count = size_t{grid.filter_x} * grid.filter_y * grid.num_x * grid.num_y;
    // A size of 8 passes whatever the grid is, so such a host must provide room for all the blocks
    // by itself. Any other size has to cover them.
    if (!out.data || (out.size != kPointerSize && out.size < count * sizeof(awb_pb_stat_t))) {
        AWB_LOG(inst.log, "[%d][AWB_ALGO_CTRL_GET_HDR_CB_STAT] output size incorrect. %d\n", inst.sensor_index,
                out.size);
        return E_LIBAWB_INVALID_PARAM;
    }
    // The smaller of the two counts bounds the copy, so it neither reads past the stored
    // statistics nor writes more blocks than the grid has. Without the module the buffer stays as
    // it was, and the answer is still AWB_OK.
    if (const hdrwb_handle_t* hdr = inst.modules.hdrwb.get())
        std::copy_n(hdr->se_cb_stat.begin(), std::min(count, hdr->se_cb_stat.size()),
                    static_cast<awb_pb_stat_t*>(out.data));
    return AWB_OK;
}

awb_result_t remap_hdrwb_output(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    // The adaptor does the remapping. What follows only records it in the debug information, so a
    // request without an exif buffer is still carried out.
    hw_adapt_ctrl(inst.adaptor, e_hw_adaptor_ctrl_ai_remap_hdr_wb_output, in, out);
    const auto& request = in.as<awb_ai_remap_input_t>();
    if (awb_dbg_info_t* exif = request.exif) {
        // Replaces the mode that the header held, which marks the frame as remapped for whoever
        // reads the debug information.
        exif->header.hdr_mode = kHdrModeAiRemapped;
        // The second generation has no place for these two: its packed records may reach that far.
        if (!inst.is_gen2()) {
            exif->gen1.hdr.remap_bit_depth = request.bit_depth;
            exif->gen1.hdr.remap_hdr_ratio = request.hdr_ratio;
        }
    } else {
        AWB_LOG(inst.log, "[AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT] exif buffer is NULL !!\n");
    }
    return AWB_OK;
}

// The getters do not read an input, so their rows let any size through and check the output alone.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_HDR_MODE, setter<set_hdr_mode>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_HDR_MODE] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_HDR_MODE, getter<get_hdr_mode>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_HDR_MODE] output size incorrect %d\n", sensor_index, out.size)},
    {AWB_ALGO_CTRL_GET_HDR_RATIO, getter<get_hdr_ratio>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_HDR_RATIO] output size incorrect %d\n", sensor_index, out.size)},
    {AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN, getter<get_hdr_ext_y_win>, kAnySize, kExactly<awb_hdrextendywin_Param>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN] output size incorrect %d\n", sensor_index, out.size)},
    {AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE, getter<get_runtime_enable>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE] output size incorrect %d\n", sensor_index, out.size)},
    {AWB_ALGO_CTRL_GET_HDR_WB_METHOD, filler<get_hdr_wb_method>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[AWB_ALGO_CTRL_GET_HDR_WB_METHOD] input size incorrect\n")},
    {AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG, filler<get_se_hdr_en_config>, kAnySize, kExactly<uint32_t>,
     AWB_REFUSAL("[AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG] input size incorrect\n")},
    {AWB_ALGO_CTRL_GET_HDR_CB_STAT, get_hdr_cb_stat},
    {AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, remap_hdrwb_output, kExactly<awb_ai_remap_input_t>, kExactly<awb_hw_info_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_REMAP_HDRWB_OUTPUT] input size incorrect %d\n", sensor_index, in.size)},
};

} // namespace

ControlTable hdr_controls()
{
    return kControls;
}

} // namespace awb
