// Until the sub-module framework and its glue are built. Delete this file with them.
#include "assists/assist.h"
#include "gen1/modules/assist_glue.h"
#include "gen1/modules/face_glue.h"
#include "gen1/modules/framework.h"

namespace awb {

// Weak do-nothing definitions that let the pipeline link and run; a strong definition of the same
// function elsewhere replaces its weak one at link time, with no change here. The void functions
// leave the instance untouched. The others return a fixed answer that ignores their arguments, so
// calls to them need no particular order.
[[gnu::weak]] face_p3_result_t awb1_face_calc_p3(const awb_inst_t&, int32_t, awb_xy_t, awb_xy_t, int32_t)
{
    return {};
}
[[gnu::weak]] void awb1_face_set_config(awb_inst_t&) {}
[[gnu::weak]] void awb1_face_set_enable(awb_inst_t&) {}
[[gnu::weak]] void awb1_face_set_fd_info(awb_inst_t&) {}
[[gnu::weak]] void face_awb_apply_prefer_color(awb_inst_t&) {}
[[gnu::weak]] awb_result_t predict_face_pref_process(awb_inst_t&)
{
    // An error, unlike the AWB_OK of the scene probability below, so a caller that checks the
    // result sees no success here.
    return E_LIBAWB_INVALID_PARAM;
}
[[gnu::weak]] void awb1_pdamp_run(awb_inst_t&) {}
[[gnu::weak]] void awb1_pdamp_set_info(awb_inst_t&) {}
[[gnu::weak]] void awb1_pwb_set_input(awb_inst_t&) {}
[[gnu::weak]] awb_result_t awb1_sa_calc_scene_prob(awb_inst_t&)
{
    return AWB_OK;
}
[[gnu::weak]] void awb1_sa_set_input(awb_inst_t&) {}
[[gnu::weak]] void awb_subm_notify(awb_inst_t&, awb_subm_event_t) {}
[[gnu::weak]] void awbma_cal_expo_mask(const awb_inst_t&) {}
[[gnu::weak]] int32_t awbma_get_block_gain(const awb_inst_t&, int32_t, int32_t, awb_pb_stat_t&)
{
    return 0;
}
[[gnu::weak]] PerLight<int32_t> awbma_get_light_eqv_weight(const awb_inst_t&)
{
    // Full weights rather than zeros.
    return kFullLightWeights;
}
[[gnu::weak]] void awbma_reset_conf_map(const awb_inst_t&) {}
[[gnu::weak]] void awbma_run(const awb_inst_t&) {}

} // namespace awb
