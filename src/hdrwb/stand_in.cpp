// HDR white balance as it answers while it is switched off.
#include "hdrwb/hdrwb.h"

namespace awb {

awb_result_t hdrwb_module_destroy(awb_inst_t&)
{
    return AWB_OK;
}

awb_result_t hdrwb_module_construct(awb_inst_t&)
{
    return AWB_OK;
}

void hdrwb_algo_destroy_handle(awb_inst_t& inst)
{
    inst.modules.hdrwb.reset();
}

void hdrwb_algo_set_nvram(awb_inst_t&) {}

awb_result_t hdrwb_algo_update_method(awb_inst_t&)
{
    return E_LIBAWB_NULL_POINTER;
}

void hdrwb_algo_set_pb_config(awb_inst_t&) {}

awb_result_t hdrwb_algo_set_info(awb_inst_t&)
{
    return E_LIBAWB_INVALID_PARAM;
}

awb_result_t hdrwb_algo_prepare(awb_inst_t&)
{
    return E_LIBAWB_NULL_POINTER;
}

awb_result_t hdrwb_algo(awb_inst_t& inst, const awb_main_input_t&)
{
    inst.modules.hdrwb->stage = next_stage(inst.modules.hdrwb->stage);
    return AWB_OK;
}

void hdrwb_reset_stage_stat(hdrwb_handle_t&) {}

awb_result_t hdrwb_algo_converge_reformat(awb_inst_t&, const awb_gain_t&, hdrwb_se_output_t&)
{
    return AWB_OK;
}

uint32_t hdrwb_get_le_blk_weight(const hdrwb_handle_t&, uint32_t)
{
    return 32;
}

HdrwbStatus hdrwb_ctrl(hdrwb_handle_t* handle, uint32_t, ControlInput, ControlOutput)
{
    return handle ? HdrwbStatus::kOk : HdrwbStatus::kNoHandle;
}

} // namespace awb
