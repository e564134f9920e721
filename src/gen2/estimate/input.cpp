/*
 * Stores the frame's context and then its statistics, and publishes the light value as a property.
 */
#include "gen2/estimate/input.h"

#include "core/statistics/frame_input.h"
#include "gen2/state.h"

namespace awb {

awb_result_t awb2_set_awb_input(awb_inst_t& inst, const awb_main_input_t& in)
{
    take_frame_context(inst, in);
    inst.gains.speed = inst.tuning.convergency.speed;
    // Without statistics the context is already replaced, but the light value property stays as it
    // was.
    if (const awb_result_t result = take_frame_statistics(inst, in, {__func__, 656}); result != AWB_OK)
        return result;

    awb2_prop_store_t& props = inst.modules.gen2->common.props;
    awb2_prop_set_valid(props, AWB2_PROP_LV);
    set_prop_values(props, AWB2_PROP_LV, inst.frame.light_value, 1);
    return AWB_OK;
}

} // namespace awb
