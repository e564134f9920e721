#include "api/dispatch.h"

#include "api/common/handler.h"
#include "api/life_cycle.h"
#include "chroma_eq/control_ids.h"
#include "debug/recorder.h"

namespace awb {
namespace {

/// A block cut inside an entry would leave half a pointer behind, so only whole entries count. A block too short for
/// any installs nothing here, and the handlers see it as the host sent it.
void install_in_slot(awb_algo_handle_t& slot, ControlInput in)
{
    if (!in.data || in.size == 0)
        return;
    slot.ext = with_defaults(in.whole_addresses(kOnlyAddresses<awb_algo_ext_func_t>).laid_over(slot.ext));
    awb_ext_func_global_update(slot.sensor_index);
}

/// The generation would set its multi-WB flag first and then drop the frame's own refusal.
bool has_invalid_frame(ControlInput in)
{
    if (!kExactly<awb_custom_multi_wb_config_t>.accepts(in))
        return false;
    const awb_main_input_t* frame = in.as<awb_custom_multi_wb_config_t>().input;
    return frame && !is_valid(*frame);
}

/// Either handler may serve a request, or both. One that the common handler refuses goes no further.
awb_result_t ask_both_handlers(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out)
{
    const awb_result_t common = awb_algo_control_ctrl_cmn(slot, id, in, out);
    if (common != AWB_OK && common != E_LIBAWB_UNSUPPORT)
        return E_LIBAWB_FUNC_UNAVAILABLE;

    const awb_result_t own = slot.generation->InterCtrl(slot, id, in, out);
    if (common == AWB_OK && own == E_LIBAWB_UNSUPPORT)
        return AWB_OK;

    const Logger log = logger_of(slot);
    if (own != AWB_OK)
        AWB_LOG_ALWAYS(log, "[%d] gen1/2 ctrl id returned fail  PLF:%d", slot.sensor_index, slot.platform);
    else if (common == AWB_OK)
        AWB_LOG(
            log,
            "returned OK in both cmn/gen1,2 part, suggest implement in cmn only or gen1/2 only.   PLF:%d  ctrl_id:%d",
            slot.platform, id);
    return own;
}

} // namespace

awb_result_t awb_algo_ctrl_dispatch(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out)
{
    switch (id) {
    case AWB_ALGO_CTRL_CREATE_INST:
        return create_instance(slot, in);
    case AWB_ALGO_CTRL_DESTROY_INST:
        return destroy_instance(slot);
    case AWB_ALGO_CTRL_ALGO_MAIN:
        return run_frame(slot, in, out);
    case AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION:
        install_in_slot(slot, in);
        break;
    case AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG:
        if (has_invalid_frame(in))
            return E_LIBAWB_INVALID_PARAM;
        break;
    default:
        break;
    }

    awb_api_dump_algo_ctrl(slot.sensor_index, id, in, out, AWB_API_DUMP_PHASE_BEFORE);
    const awb_result_t result = ask_both_handlers(slot, id, in, out);
    awb_api_dump_algo_ctrl(slot.sensor_index, id, in, out, AWB_API_DUMP_PHASE_AFTER);
    return result;
}

} // namespace awb
