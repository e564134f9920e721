/*
 * Serves the control ids that belong to the first generation alone, through one table that pairs
 * each id with its handler, its size rules and its refusal message.
 */
#include "gen1/entry/controls.h"

#include "assists/map/map_assist.h"
#include "chroma_eq/control_ids.h"
#include "core/life_cycle/controls.h"
#include "gen1/entry/life_cycle.h"
#include "gen1/modules/face_glue.h"

namespace awb {
namespace {

awb_result_t set_param(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    // The table's exact size rule is what allows the input to be read as awb_init_input_t. The
    // result returned is that of applying the tuning, and the refresh after it does not alter it.
    const awb_result_t result = kFirstLifeCycle.apply_tuning(inst, &in.as<awb_init_input_t>());
    kFirstLifeCycle.update_common_param(inst);
    return result;
}

void awbma_set_enable(awb_inst_t& inst, uint32_t enable)
{
    // The switch is addressed by sensor index, not through the instance.
    moonast_set_enable(inst.sensor_index, enable != 0);
}

constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_PARAM, set_param, kExactly<awb_init_input_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_PARAM] input size incorrect. %d, %d\n", sensor_index, in.size,
                 int{sizeof(awb_init_input_t)})},
    {AWB_ALGO_CTRL_SET_MA_ENABLE, setter<awbma_set_enable>, kExactly<uint32_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_MA_ENABLE] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, action<awb1_face_hand_over_aifa>},
};

} // namespace

awb_result_t awb1_ctrl(awb_algo_handle_t& slot, uint32_t id, ControlInput in, ControlOutput out)
{
    return serve_generation_control(slot, kControls, "gen1", id, in, out);
}

} // namespace awb
