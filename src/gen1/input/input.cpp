#include "gen1/input/input.h"

#include "core/statistics/frame_input.h"
#include "gen1/input/non_bayer.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/modules/face_glue.h"
#include "gen1/state.h"

namespace awb {

awb_result_t set_awb_input(awb_inst_t& inst, const awb_main_input_t& in)
{
    take_frame_context(inst, in);
    awb1_sa_set_input(inst);
    awb1_pdamp_set_info(inst);
    awb1_pwb_set_input(inst);
    awb1_face_set_config(inst);

    if (const awb_result_t result = take_frame_statistics(inst, in, {"set_awb_input", 598}); result != AWB_OK)
        return result;
    if (inst.frame.non_bayer != 0)
        convert_non_bayer_blocks(inst);
    pb_weight_prepare(inst.modules.gen1->weights, {inst.window.grid(), inst.sensor_index, inst.log}, inst.frame.zoom,
                      inst.tuning.info.zoom_level);
    return AWB_OK;
}

} // namespace awb
